#include "control/PointerRouter.h"

#include "events/EventSender.h"

namespace nuv::control {

namespace {

POINT pointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

PointerRouter::PointerRouter(PointerRouterHost& host, ScrollBarModel& hBar, ScrollBarModel& vBar)
    : m_host(host), m_hScrollBar(hBar), m_vScrollBar(vBar), m_gestures(host, m_modifiers), m_scaleGesture(host, m_modifiers)
{
}

bool PointerRouter::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler of any event may release the control; it stays until the message is done.
    const ComPtr<IUnknown> keepAlive = m_host.keepAlive();
    const bool envelopeMode = m_host.envelopeMode();
    switch (message) {
    case WM_LBUTTONDOWN:
        press(pointOf(lParam));
        return true;
    case WM_RBUTTONDOWN:
        envelopeMode ? envelopePress(pointOf(lParam)) : press(pointOf(lParam));
        return true;
    case WM_LBUTTONDBLCLK:
        if (!m_gestures.doubleClick(pointOf(lParam)))
            press(pointOf(lParam));
        return true;
    case WM_MOUSEMOVE:
        move(pointOf(lParam));
        return true;
    case WM_LBUTTONUP:
        release(pointOf(lParam), true);
        return true;
    case WM_RBUTTONUP:
        envelopeMode ? m_gestures.envelopeRelease(pointOf(lParam)) : release(pointOf(lParam), true);
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
        m_gestures.key(wParam, message == WM_KEYDOWN);
        return true;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (wParam != static_cast<WPARAM>(VK_MENU))
            return false;
        m_gestures.altKey(message == WM_SYSKEYDOWN);
        return true;
    case WM_KILLFOCUS:
        m_gestures.focusLost();
        return true;
    case WM_SETFOCUS:
        return true;
    case WM_CAPTURECHANGED:
        // Our own release of the capture also reports this; only a capture
        // taken away while a button is down ends the gesture.
        if (m_gestures.buttonDown()) {
            m_captured = false;
            cancel();
        }
        return true;
    case WM_CANCELMODE:
        cancel();
        return true;
    case WM_MOUSELEAVE:
        m_gestures.pointerLeft();
        return true;
    default:
        return false;
    }
}

// ---- the chain ----

void PointerRouter::press(POINT p)
{
    // A press while another is open (its release went elsewhere) ends that
    // one first, without a drop.
    if (m_gestures.open())
        cancel();
    takeCapture();
    if (m_host.moveCursorMode()) {
        pressTargets(p);  // the scale's press; lines and selections take none
        m_host.events().fireMouseDown(SHORT(p.x), SHORT(p.y));
        return;
    }
    m_gestures.armPress(p);
    if (!pressTargets(p))
        m_gestures.pressLines(p);
    m_gestures.finishPress(p);
}

void PointerRouter::envelopePress(POINT p)
{
    if (m_gestures.open())
        cancel();
    takeCapture();
    m_gestures.envelopePress(p);
}

void PointerRouter::move(POINT p)
{
    if (m_host.moveCursorMode())
        return;
    m_gestures.notePoint(p);
    if (moveTargets(p, m_gestures.buttonDown()) && !m_gestures.buttonDown())
        return;  // over a scroll bar, or a cursor of the scale or the zoom buttons shows
    m_gestures.buttonDown() ? m_gestures.dragStep(p) : m_gestures.hover(p);
}

void PointerRouter::release(POINT p, bool allowDrop)
{
    if (m_host.moveCursorMode()) {
        releaseTargets(p);
        giveBackCapture();
        m_host.events().fireMouseUp(SHORT(p.x), SHORT(p.y));
        return;
    }
    const bool wasDown = m_gestures.releaseDrags(p, allowDrop);
    releaseTargets(p);  // the bars, the zoom buttons and the scale let go
    m_gestures.finishRelease(p, wasDown);
}

void PointerRouter::cancel()
{
    if (m_gestures.envelopeGesture()) {
        m_gestures.envelopeRelease(m_gestures.currentPoint());
        return;
    }
    if (!m_gestures.open()) {
        giveBackCapture();
        return;
    }
    release(m_gestures.currentPoint(), false);
}

void PointerRouter::mouseDownOut(POINT p)
{
    if (m_gestures.open())
        cancel();  // the control's own gesture, or an external one never ended
    m_gestures.mouseDownOut(p);
}

bool PointerRouter::pressTargets(POINT p)
{
    const ComPtr<IUnknown> keepAlive = m_host.keepAlive();  // a handler of the frame's events may release the control
    bool taken = false;
    if (m_host.moveCursorMode()) {
        taken = m_scaleGesture.press(p);  // the bars and the zoom buttons take no mouse input then
    } else {
        if (m_vScrollBar.exists() && m_vScrollInput.mouseDown(m_vScrollBar, m_host.scrollBarOptions(true), p)) {
            taken = true;
            if (m_vScrollInput.repeats())
                startScrollRepeat(true);
        } else if (!m_host.drawingBusy() && m_hScrollBar.exists() &&
                   m_hScrollInput.mouseDown(m_hScrollBar, m_host.scrollBarOptions(false), p)) {
            taken = true;
            if (m_hScrollInput.repeats())
                startScrollRepeat(false);
        }
        if (taken)
            m_host.refresh();
        else
            taken = pressZoomButton(p) || m_scaleGesture.press(p);
    }
    if (taken)
        takeCapture();
    return taken;
}

bool PointerRouter::moveTargets(POINT p, bool buttonDown)
{
    const ComPtr<IUnknown> keepAlive = m_host.keepAlive();
    const bool vertical = m_vScrollBar.exists() && m_vScrollInput.mouseMove(m_vScrollBar, p);
    if (vertical && m_vScrollInput.dragging())
        m_host.refresh();  // the frame moves the thumb and scrolls the lines
    bool horizontal = false;
    // A hold that began before a background job keeps its bar until the release.
    const bool hHeld = m_hScrollInput.hold() != render::ScrollBarHold::none;
    if ((!vertical || buttonDown) && (!m_host.drawingBusy() || hHeld) && m_hScrollBar.exists()) {
        horizontal = m_hScrollInput.mouseMove(m_hScrollBar, p);
        if (horizontal && m_hScrollInput.dragging())
            m_host.refresh();  // the view follows at the next frame
    }
    if ((vertical || horizontal) && !buttonDown)
        return true;
    bool zoomHand = false;
    if (!m_vScrollInput.dragging() && !m_hScrollInput.dragging() && !m_scaleGesture.move(p, buttonDown))
        zoomHand = hoverZoomButtons(p);
    // A cursor the scale or the zoom buttons show is not taken back by the lines' hover.
    return vertical || horizontal || zoomHand || m_scaleGesture.hoverCursorShown();
}

void PointerRouter::releaseTargets(POINT p)
{
    const ComPtr<IUnknown> keepAlive = m_host.keepAlive();
    stopScrollRepeats();
    const bool vertical = m_vScrollInput.mouseUp();
    const bool horizontal = m_hScrollInput.mouseUp();
    // One frame shows the bar let go, and the view where a dragged
    // horizontal thumb left it.
    if (vertical || horizontal)
        m_host.refresh();
    m_scaleGesture.release(p);
    if (m_zoomButtons.releaseAll())
        m_host.refresh();
}

void PointerRouter::releaseAll()
{
    stopScrollRepeats();
    m_scaleGesture.cancel();
    m_vScrollInput.mouseUp();
    m_hScrollInput.mouseUp();
    m_zoomButtons.releaseAll();
    giveBackCapture();
}

void PointerRouter::abandon()
{
    m_gestures.abandon();
    stopScrollRepeats();
    if (m_scrollRepeatTarget)
        m_scrollRepeatTarget->router = nullptr;
    m_scrollRepeatTarget.reset();
}

// ---- zoom buttons ----

bool PointerRouter::zoomButtonsEnabled() const
{
    const ComPtr<IAScale> scale(m_host.scaleObject());
    VARIANT_BOOL zoomButtons = VARIANT_FALSE;
    if (scale)
        scale->get_ZoomButtons(&zoomButtons);
    return zoomButtons != VARIANT_FALSE;
}

bool PointerRouter::pressZoomButton(POINT p)
{
    if (!m_host.scaleObject())
        return false;
    const int index = zoomButtonsEnabled() ? m_zoomButtons.hit(p) : -1;
    if (index < 0)
        return false;
    m_zoomButtons.pressed[index] = true;
    showCursor(kCursorHand);
    m_zoomHover = true;
    m_host.zoomWithButton(index);  // renders the frame with the button pressed
    return true;
}

bool PointerRouter::hoverZoomButtons(POINT p)
{
    if (!m_host.site())
        return false;
    const bool over = zoomButtonsEnabled() && m_zoomButtons.hit(p) >= 0;
    if (over)
        showCursor(kCursorHand);
    else if (m_zoomHover)
        showCursor(kCursorArrow);  // only the cursor shown here is taken back
    m_zoomHover = over;
    return over;
}

// ---- capture and cursor ----

void PointerRouter::takeCapture()
{
    if (m_captured)
        return;
    if (WindowSite* site = m_host.site()) {
        site->setCapture(true);
        m_captured = true;
    }
}

void PointerRouter::giveBackCapture()
{
    if (!m_captured)
        return;
    m_captured = false;
    if (WindowSite* site = m_host.site())
        site->setCapture(false);
}

void PointerRouter::showCursor(CursorId id)
{
    if (id == m_shownCursor)
        return;
    m_savedCursor = m_shownCursor;
    m_shownCursor = id;
    if (WindowSite* site = m_host.site())
        site->setCursor(id);
}

// ---- auto-repeat ----

void PointerRouter::startScrollRepeat(bool vertical)
{
    WindowSite* site = m_host.site();
    if (!site)
        return;
    if (!m_scrollRepeatTarget) {
        m_scrollRepeatTarget = std::make_shared<ScrollRepeatTarget>();
        m_scrollRepeatTarget->router = this;
    }
    const uint64_t generation = ++m_scrollRepeatGeneration;
    const std::weak_ptr<ScrollRepeatTarget> target = m_scrollRepeatTarget;
    // Runs on the UI thread, possibly after the hold ended or the control went.
    m_scrollRepeat.start(*site, [target, vertical, generation] {
        const std::shared_ptr<ScrollRepeatTarget> held = target.lock();
        if (!held || !held->router)
            return;
        PointerRouter* router = held->router;
        const ComPtr<IUnknown> keepAlive = router->m_host.keepAlive();
        router->scrollRepeatStep(vertical, generation);
    });
}

void PointerRouter::stopScrollRepeats()
{
    ++m_scrollRepeatGeneration;  // steps already posted do nothing
    m_scrollRepeat.stop();
}

void PointerRouter::scrollRepeatStep(bool vertical, uint64_t generation)
{
    // A site that ran the work at once on the worker would let it paint there.
    WindowSite* site = m_host.site();
    if (!site || !site->isUiThread())
        return;
    if (generation != m_scrollRepeatGeneration || m_host.paintingDisabled())
        return;
    ScrollBarModel& bar = vertical ? m_vScrollBar : m_hScrollBar;
    ScrollBarInput& input = vertical ? m_vScrollInput : m_hScrollInput;
    if (!bar.exists() || !input.repeatStep(bar, m_host.scrollBarOptions(vertical)))
        return;
    m_host.refresh();
}

}  // namespace nuv::control
