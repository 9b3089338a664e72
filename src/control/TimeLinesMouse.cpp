// The mouse on the control's own scroll bars, the zoom buttons and the
// scale.  A press goes to the vertical bar, then — unless it took it, and
// only while no background job runs — to the horizontal bar, then to the
// zoom buttons, then to the scale's gestures.
// The bars step their positions and ask for a frame; the frame applies the
// positions to the view and the vertical offset.  Held arrows and track
// parts repeat from a worker that posts its steps to the UI thread.
//
// The bars mark no line dirty: a line's picture is kept by what its pixels
// depend on, so a vertical scroll copies the pictures at their new places,
// and a view the horizontal bar moves marks the visible lines when the frame
// applies it.
#include "control/TimeLines.h"

#include "interaction/ScaleGesture.h"

#include "model/Scale.h"

namespace nuv::control {

namespace {

constexpr int kHandCursor = 220;
constexpr int kArrowCursor = 0;

}  // namespace

bool TimeLines::onMouseDown(POINT point)
{
    const ComPtr<IATimeLines> keepAlive(this);  // a handler of the frame's events may release the control
    bool taken = false;
    if (m_state.moveCursorMode) {
        taken = scalePress(point);  // the bars and the zoom buttons take no mouse input then
    } else {
        if (m_vScrollBar.exists() && m_vScrollInput.mouseDown(m_vScrollBar, m_state.vScroll.get(), point)) {
            taken = true;
            if (m_vScrollInput.repeats())
                startScrollRepeat(true);
        } else if (!busy() && m_hScrollBar.exists() &&
                   m_hScrollInput.mouseDown(m_hScrollBar, m_state.hScroll.get(), point)) {
            taken = true;
            if (m_hScrollInput.repeats())
                startScrollRepeat(false);
        }
        if (taken)
            refresh();
        else
            taken = pressZoomButton(point) || scalePress(point);
    }
    if (taken && !m_mouseCaptured) {
        if (WindowSite* site = m_site) {
            site->setCapture(true);
            m_mouseCaptured = true;
        }
    }
    return taken;
}

bool TimeLines::onMouseMove(POINT point, bool buttonDown)
{
    const ComPtr<IATimeLines> keepAlive(this);
    const bool vertical = m_vScrollBar.exists() && m_vScrollInput.mouseMove(m_vScrollBar, point);
    if (vertical && m_vScrollInput.dragging()) {
        refresh();  // the frame moves the thumb and scrolls the lines
    }
    bool horizontal = false;
    // A hold that began before a background job keeps its bar until the release.
    const bool hHeld = m_hScrollInput.hold() != render::ScrollBarHold::none;
    if ((!vertical || buttonDown) && (!busy() || hHeld) && m_hScrollBar.exists()) {
        horizontal = m_hScrollInput.mouseMove(m_hScrollBar, point);
        if (horizontal && m_hScrollInput.dragging()) {
            refresh();  // the view follows at the next frame
        }
    }
    if ((vertical || horizontal) && !buttonDown)
        return true;
    if (!m_vScrollInput.dragging() && !m_hScrollInput.dragging() && !scaleMove(point, buttonDown))
        hoverZoomButtons(point);
    // A cursor the scale shows is not taken back by the lines' hover.
    return vertical || horizontal || (m_scaleGesture && m_scaleGesture->hoverCursorShown());
}

void TimeLines::onMouseUp(POINT point)
{
    const ComPtr<IATimeLines> keepAlive(this);
    stopScrollRepeats();
    const bool vertical = m_vScrollInput.mouseUp();
    const bool horizontal = m_hScrollInput.mouseUp();
    // One frame shows the bar let go, and the view where a dragged
    // horizontal thumb left it.
    if (vertical || horizontal)
        refresh();
    scaleRelease(point);
    releaseZoomButtons();
    if (m_mouseCaptured) {
        m_mouseCaptured = false;
        if (WindowSite* site = m_site)
            site->setCapture(false);
    }
}

// ---- zoom buttons ----

bool TimeLines::pressZoomButton(POINT point)
{
    const ComPtr<IAScale> scale = m_state.scale;
    if (!scale)
        return false;
    VARIANT_BOOL zoomButtons = VARIANT_FALSE;
    scale->get_ZoomButtons(&zoomButtons);
    const int index = zoomButtons != VARIANT_FALSE ? m_zoomButtons.hit(point) : -1;
    if (index < 0)
        return false;
    m_zoomButtons.pressed[index] = true;
    if (WindowSite* site = m_site)
        site->setCursor(kHandCursor);
    m_zoomHover = true;
    static constexpr ZoomMode kModes[render::kZoomButtonCount] = {ZoomMode::in, ZoomMode::out, ZoomMode::full};
    zoom(kModes[index]);  // renders the frame with the button pressed
    return true;
}

void TimeLines::hoverZoomButtons(POINT point)
{
    WindowSite* site = m_site;
    if (!site)
        return;
    VARIANT_BOOL zoomButtons = VARIANT_FALSE;
    if (const ComPtr<IAScale> scale = m_state.scale)
        scale->get_ZoomButtons(&zoomButtons);
    const bool over = zoomButtons != VARIANT_FALSE && m_zoomButtons.hit(point) >= 0;
    if (over)
        site->setCursor(kHandCursor);
    else if (m_zoomHover)
        site->setCursor(kArrowCursor);  // only the cursor set here is taken back
    m_zoomHover = over;
}

void TimeLines::releaseZoomButtons()
{
    if (m_zoomButtons.releaseAll())
        refresh();
}

// ---- auto-repeat ----

void TimeLines::startScrollRepeat(bool vertical)
{
    WindowSite* site = m_site;
    if (!site)
        return;
    if (!m_scrollRepeatTarget) {
        m_scrollRepeatTarget = std::make_shared<ScrollRepeatTarget>();
        m_scrollRepeatTarget->control = this;
    }
    const uint64_t generation = ++m_scrollRepeatGeneration;
    const std::weak_ptr<ScrollRepeatTarget> target = m_scrollRepeatTarget;
    // Runs on the UI thread, possibly after the hold ended or the control went.
    m_scrollRepeat.start(*site, [target, vertical, generation] {
        const std::shared_ptr<ScrollRepeatTarget> held = target.lock();
        if (!held || !held->control)
            return;
        TimeLines* control = held->control;
        const ComPtr<IATimeLines> keepAlive(static_cast<IATimeLines*>(control));
        control->scrollRepeatStep(vertical, generation);
    });
}

void TimeLines::stopScrollRepeats()
{
    ++m_scrollRepeatGeneration;  // steps already posted do nothing
    m_scrollRepeat.stop();
}

void TimeLines::scrollRepeatStep(bool vertical, uint64_t generation)
{
    // A site that ran the work at once on the worker would let it paint there.
    WindowSite* site = m_site;
    if (!site || !site->isUiThread())
        return;
    if (generation != m_scrollRepeatGeneration || m_state.paintDisabled)
        return;
    ScrollBarModel& bar = vertical ? m_vScrollBar : m_hScrollBar;
    ScrollBarInput& input = vertical ? m_vScrollInput : m_hScrollInput;
    IAScrollBarOptions* options = vertical ? m_state.vScroll.get() : m_state.hScroll.get();
    if (!bar.exists() || !input.repeatStep(bar, options))
        return;
    refresh();
}

void TimeLines::releaseMouse()
{
    stopScrollRepeats();
    cancelScaleGesture();
    m_vScrollInput.mouseUp();
    m_hScrollInput.mouseUp();
    m_zoomButtons.releaseAll();
    if (m_mouseCaptured) {
        m_mouseCaptured = false;
        if (WindowSite* site = m_site)
            site->setCapture(false);
    }
}

}  // namespace nuv::control
