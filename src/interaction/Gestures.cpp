/*
 * Turns window messages into mouse gestures on lines and selections, with m_state carrying the
 * gesture from one message to the next. A press records the point, takes the capture and may open
 * a drag; moves feed that drag, the pressed line or the hover cursor; a release closes the drag,
 * performs the drop and resets the state. Cancelling an ordinary gesture takes the same release
 * path with the drop disallowed. In envelope mode the right button has its own press and release
 * pair. Event handlers can change the lines at many points, so held objects are tested with
 * attached before use.
 */
#include "interaction/Gestures.h"

#include "control/TimeLines.h"
#include "interaction/HitZones.h"

#include <algorithm>
#include <utility>
#include <limits>

namespace nuv::interaction {

namespace {

constexpr int kArrowCursor = 0;

POINT pointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

bool Gestures::attached(const model::Line* line) const
{
    // The round trip through the index is what proves membership: a removed line may still be
    // referenced here, but the list no longer returns it at its index. Null gives false.
    return line && line->control() == &m_control && m_control.lineAt(line->index()) == line;
}

bool Gestures::attached(const model::Selection* selection) const
{
    return selection && attached(selection->line()) && selection->control() == &m_control &&
           selection->line()->selectionAt(selection->index()) == selection;
}

// Returns true for a message consumed here, false for one left to the caller.
bool Gestures::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler of any event may release the control; it stays until the message is done.
    const ComPtr<IATimeLines> keepAlive(static_cast<IATimeLines*>(&m_control));
    const bool envelopeMode = m_control.state().envelope != VARIANT_FALSE;
    switch (message) {
    case WM_LBUTTONDOWN:
        press(pointOf(lParam));
        return true;
    case WM_RBUTTONDOWN:
        envelopeMode ? envelopePress(pointOf(lParam)) : press(pointOf(lParam));
        return true;
    case WM_LBUTTONDBLCLK:
        doubleClick(pointOf(lParam));
        return true;
    case WM_MOUSEMOVE:
        move(pointOf(lParam));
        return true;
    case WM_LBUTTONUP:
        release(pointOf(lParam), true);
        return true;
    case WM_RBUTTONUP:
        envelopeMode ? envelopeRelease(pointOf(lParam)) : release(pointOf(lParam), true);
        return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
        key(wParam, message == WM_KEYDOWN);
        return true;
    case WM_KILLFOCUS:
        // Keys released while another window has the focus never reach us.
        m_control.state().copyModifier = false;
        m_control.state().multiSelectModifier = false;
        return true;
    case WM_SETFOCUS:
        return true;
    case WM_CAPTURECHANGED:
        // Our own release of the capture also reports this; only a capture
        // taken away while a button is down ends the gesture.
        if (m_state.buttonDown) {
            // The capture is already gone, so the flag is cleared first; otherwise the release
            // inside cancel would give back a capture this window no longer holds.
            m_state.captured = false;
            cancel();
        }
        return true;
    case WM_CANCELMODE:
        cancel();
        return true;
    case WM_MOUSELEAVE:
        // While a button is down the cursor belongs to the gesture, which goes on outside the
        // window.
        if (!m_state.buttonDown)
            resetHoverCursor();
        return true;
    default:
        return false;
    }
}

void Gestures::key(WPARAM key, bool down)
{
    auto& state = m_control.state();
    // With ctrlKeyEnabled off, pressing Ctrl leaves copyModifier as it was, but letting go clears
    // it in either case. Both modifiers are updated before the key event fires, so a handler meets
    // the new state.
    if (key == static_cast<WPARAM>(VK_CONTROL))
        state.copyModifier = down ? (state.ctrlKeyEnabled || state.copyModifier) : false;
    else if (key == static_cast<WPARAM>(VK_SHIFT))
        state.multiSelectModifier = down;
    const BYTE code = static_cast<BYTE>(key & 0xFF);
    down ? m_control.events().fireKeyDown(code) : m_control.events().fireKeyUp(code);
    // A drag under way shows the move or copy pointer the modifier now asks for.
    if (m_state.selectionDragDepth > 0 && m_state.buttonDown)
        showDragCursor();
}

// ---- capture and cursors ----

void Gestures::takeCapture()
{
    if (WindowSite* site = m_control.site()) {
        site->setCapture(true);
        m_state.captured = true;
    }
}

void Gestures::giveBackCapture()
{
    if (!m_state.captured)
        return;
    // Cleared before the call, so a nested giveBackCapture returns at once instead of releasing
    // twice.
    m_state.captured = false;
    if (WindowSite* site = m_control.site())
        site->setCapture(false);
}

void Gestures::showCursor(int id)
{
    // Asking for the current cursor again must not touch m_savedCursor, or the cursor to return to
    // would be lost.
    if (id == m_currentCursor)
        return;
    m_savedCursor = m_currentCursor;
    m_currentCursor = id;
    if (WindowSite* site = m_control.site())
        site->setCursor(id);
}

void Gestures::restoreCursor()
{
    // Only one earlier cursor is remembered, and restoring swaps the two: with 7 shown over 5,
    // this shows 5 and saves 7, so a second call brings 7 back.
    const int saved = m_savedCursor;
    showCursor(saved);
}

void Gestures::resetHoverCursor()
{
    m_hoverCursor = false;
    if (m_currentCursor != kArrowCursor)
        showCursor(kArrowCursor);
}

// ---- press, move, release ----

std::vector<ComPtr<model::Line>> Gestures::pressableLines(bool reversed) const
{
    // The result holds references in index order (or reversed), so callers can walk it while
    // handlers change the control's list.
    std::vector<LONG> heights;
    const nuv::geometry::LineStack stack = m_control.lineStack(heights);
    const nuv::geometry::LineRange range = m_control.visibleLineRange();
    std::vector<ComPtr<model::Line>> lines;
    const auto& all = m_control.state().lines;
    for (size_t i = range.first; i < range.end && i < all.size(); ++i)
        if (all[i] && !nuv::geometry::hiddenUnderFixed(stack, i))
            lines.push_back(all[i]);
    if (reversed)
        std::reverse(lines.begin(), lines.end());
    return lines;
}

std::vector<ComPtr<model::Line>> Gestures::linesAt(POINT p) const
{
    const auto& all = m_control.state().lines;
    // A negative fixedLines counts as 0, and one above the number of lines as all of them.
    const size_t fixedCount = std::min<size_t>(all.size(), size_t(std::max<SHORT>(m_control.state().fixedLines, 0)));
    std::vector<ComPtr<model::Line>> found;
    // Starts at the lowest value so that, without fixed lines, the covering test below rejects
    // nothing.
    LONG fixedBottom = std::numeric_limits<LONG>::min();
    for (size_t i = 0; i < fixedCount; ++i) {
        if (!all[i])
            continue;
        fixedBottom = std::max(fixedBottom, all[i]->lineRect().bottom);
        if (contains(all[i]->lineRect(), p))
            found.push_back(all[i]);
    }
    // First scrolled line whose bottom lies below p.
    const auto scrolled = all.begin() + std::ptrdiff_t(fixedCount);
    // The binary search relies on scrolled lines being stacked downwards with rising bottoms. For
    // bottoms 40, 80 and 120, y = 80 finds the third line, since a bottom edge belongs to the line
    // below.
    const auto it = std::partition_point(scrolled, all.end(), [&](const ComPtr<model::Line>& line) {
        return !line || line->lineRect().bottom <= p.y;
    });
    // A scrolled line wholly under the fixed block takes no mouse input.
    if (it != all.end() && *it && contains((*it)->lineRect(), p) && (*it)->lineRect().bottom > fixedBottom)
        found.push_back(*it);
    return found;
}

void Gestures::press(POINT p)
{
    // A press while another is open (its release went elsewhere) ends that
    // one first, without a drop.
    if (m_state.buttonDown || m_state.dragging())
        cancel();
    takeCapture();
    if (m_control.state().moveCursorMode) {
        m_control.onMouseDown(p);  // the scale's press; lines and selections take none
        m_control.events().fireMouseDown(SHORT(p.x), SHORT(p.y));
        return;
    }
    m_state.buttonDown = true;
    m_state.envelopeGesture = false;
    m_state.firstFeedbackFrame = true;
    m_state.pressPoint = m_state.currentPoint = p;
    m_state.group.clear();

    // The scroll bars, then the scale's zoom buttons, take their own presses.
    if (!m_control.onMouseDown(p)) {
        // linesAt lists fixed lines first and the scrolled one last, so the reverse walk presses
        // the scrolled line first. Each line is tested again because pressing the one before may
        // have removed it.
        std::vector<ComPtr<model::Line>> pressed = linesAt(p);
        for (auto it = pressed.rbegin(); it != pressed.rend(); ++it)
            if (attached(it->get()))
                linePress(**it, p);
    }

    // Drags start from the selected line: its active selection's body, or its header.
    if (model::Line* selected = m_control.lineAt(m_control.state().selectedIndex)) {
        const ComPtr<model::Line> line(selected);
        SelectionEdit& edit = m_state.edit;
        // The pressed selection must still be the active one of the selected line, as the press
        // events may have changed either. A press on an edge or fade has another zone and starts
        // no selection drag.
        if (m_state.pressedLine.get() == selected && edit.zone == kZoneBody && attached(edit.selection.get()) &&
            edit.selection->line() == selected && selected->state().activedSelection == edit.selection->index())
            startSelectionDrag(*selected, *edit.selection);
        else if (m_state.pressedLine.get() == selected && m_state.lineState == kLineHeaderPressed)
            startLineDrag();
    }
    m_control.events().fireMouseDown(SHORT(p.x), SHORT(p.y));
    // Tested again after the event, since its handler may have ended the drag.
    if (m_state.dragging() && m_state.buttonDown)
        feedbackFrame();
    else
        m_control.refresh();
}

void Gestures::move(POINT p)
{
    if (m_control.state().moveCursorMode)
        return;
    if (m_state.buttonDown)
        m_state.currentPoint = p;
    // With a button down the move goes on even over a bar, so a drag crossing it does not stall.
    if (m_control.onMouseMove(p, m_state.buttonDown) && !m_state.buttonDown)
        return;  // over a scroll bar
    if (!m_state.buttonDown) {
        // Hover: only a line under the pointer shows a cursor.
        bool cursorSet = false;
        for (const ComPtr<model::Line>& line : linesAt(p))
            if (attached(line.get()))
                lineMove(*line, p, false, cursorSet);
        if (cursorSet)
            m_hoverCursor = true;
        else if (m_hoverCursor)
            resetHoverCursor();
        return;
    }
    m_state.currentPoint = p;
    if (m_state.dragging()) {
        dragMove();
        return;
    }
    if (m_state.pressedLine && attached(m_state.pressedLine.get())) {
        bool cursorSet = true;
        // A local reference keeps the line alive if something inside lineMove ends the gesture and
        // clears pressedLine.
        const ComPtr<model::Line> line = m_state.pressedLine;
        lineMove(*line, p, true, cursorSet);
    }
}

// Ends each open drag level with its endUpdate and tells which kind was open. At depth 1 with
// thawed set, endUpdate is not called here; at depth 2 it is called once. The depth drops before
// the call, so a nested closeDrags sees only the levels still left.
Gestures::DragKind Gestures::closeDrags()
{
    stopAutoScroll();
    // The feedback goes with the last frozen frame.
    m_control.dragFeedback() = render::DragFeedbackState{};
    // A level given back for auto-scrolling is not given back twice.
    bool thawed = std::exchange(m_state.thawed, false);
    const auto close = [&] {
        if (!std::exchange(thawed, false))
            m_control.endUpdate();
    };
    DragKind kind = DragKind::none;
    while (m_state.selectionDragDepth > 0) {
        --m_state.selectionDragDepth;
        kind = DragKind::selection;
        close();
    }
    while (m_state.lineDragDepth > 0) {
        --m_state.lineDragDepth;
        kind = DragKind::line;
        close();
    }
    return kind;
}

void Gestures::release(POINT p, bool allowDrop)
{
    if (m_control.state().moveCursorMode) {
        m_control.onMouseUp(p);
        giveBackCapture();
        m_control.events().fireMouseUp(SHORT(p.x), SHORT(p.y));
        return;
    }
    const bool wasDown = m_state.buttonDown;
    if (wasDown)
        m_state.currentPoint = p;
    // Drags are closed before the drop, so the freeze they held is lifted when the drop changes
    // the model. The kind is kept because the depths are zero afterwards.
    const DragKind kind = closeDrags();
    // A shift of 1 pixel in both directions is still a click; 2 in either one makes it a drop.
    if (allowDrop && wasDown && m_state.movedEnough() && !m_state.dropRefused) {
        if (kind == DragKind::selection)
            m_state.group.empty() ? singleDrop() : groupDrop();
        else if (kind == DragKind::line)
            lineDrop();
    }
    m_state.targetLine = nullptr;
    m_state.sourceLine = nullptr;
    m_state.dragged = nullptr;
    m_state.dropRefused = false;
    m_state.group.clear();
    m_control.onMouseUp(p);  // the bars and the zoom buttons let go
    // Runs while pressedLine, lineState and edit still describe the press; the resets below must
    // stay after it.
    if (wasDown)
        lineRelease(p);
    m_state.buttonDown = false;
    m_state.firstFeedbackFrame = false;
    m_state.pressedLine = nullptr;
    m_state.lineState = kLineIdle;
    setEdit(SelectionEdit{});
    giveBackCapture();
    if (m_currentCursor != kArrowCursor && !m_hoverCursor)
        resetHoverCursor();
    // Fired last, when the state is idle again, so a handler can begin something new without it
    // being wiped here.
    m_control.events().fireMouseUp(SHORT(p.x), SHORT(p.y));
}

// An envelope gesture ends as a release at the last known point. With nothing open, only a
// leftover capture is returned.
void Gestures::cancel()
{
    if (m_state.envelopeGesture) {
        envelopeRelease(m_state.currentPoint);
        return;
    }
    if (!m_state.buttonDown && !m_state.dragging()) {
        giveBackCapture();
        return;
    }
    release(m_state.currentPoint, false);
}

void Gestures::abandon()
{
    // Must come before m_state is replaced: the depths and the captured flag tell how many updates
    // to end and whether to release the capture.
    closeDrags();
    giveBackCapture();
    setEdit(SelectionEdit{});
    publishFeedback();
    m_state = GestureState{};
}

void Gestures::doubleClick(POINT p)
{
    const LONG headerLen = m_control.state().headerLen;
    const auto lines = m_control.state().lines;  // referenced: a handler may change the list
    for (const ComPtr<model::Line>& line : lines) {
        if (!line)
            continue;
        const RECT r = line->lineRect();
        // The header zone reaches 4 pixels past the header: with left 0 and headerLen 100 it ends
        // at 104.
        if (contains(RECT{r.left, r.top, r.left + headerLen + 4, r.bottom}, p)) {
            m_control.events().fireMouseDblClickHeader(line->index());
            return;
        }
        for (const ComPtr<model::Selection>& selection : line->selections()) {
            if (!selection)
                continue;
            const RECT span{m_control.posToX(r.left, r.right, selection->state().startPos, false), r.top + 1,
                            m_control.posToX(r.left, r.right, selection->state().endPos, false), r.bottom - 1};
            if (contains(span, p)) {
                m_control.events().fireMouseDblClickSelection(line->index(), selection->index());
                return;
            }
        }
    }
    // Only a double click that hits no header or selection becomes a press. After a hit no gesture
    // is open, so the following button-up drops nothing.
    press(p);
}

void Gestures::envelopePress(POINT p)
{
    if (m_state.buttonDown || m_state.dragging())
        cancel();
    takeCapture();
    if (m_control.state().moveCursorMode) {
        m_control.events().fireMouseDown(SHORT(p.x), SHORT(p.y));
        return;
    }
    m_state.buttonDown = true;
    m_state.envelopeGesture = true;
    m_state.pressPoint = m_state.currentPoint = p;
    for (const ComPtr<model::Line>& line : pressableLines(false)) {
        if (!attached(line.get()) || line->state().enabled == VARIANT_FALSE || !contains(line->lineRect(), p))
            continue;
        m_control.put_SelectedIndex(line->index());
        // Selecting the line can run handlers that remove it, so it is checked again before its
        // selections are used.
        if (!attached(line.get()))
            continue;
        const auto selections = line->selections();
        // Goes from the last selection to the first and stops at the one that accepts the press,
        // so a later selection wins where two overlap.
        for (auto it = selections.rbegin(); it != selections.rend(); ++it) {
            if (!*it || !attached(it->get()))
                continue;
            if (selectionEnvelopePress(**it, p)) {
                m_state.pressedLine = line;
                m_state.lineState = kLineEnvelopeEditing;
                line->put_ActivedSelection((*it)->index());
                break;
            }
        }
    }
    m_control.refresh();
}

void Gestures::envelopeRelease(POINT p)
{
    if (m_control.state().moveCursorMode) {
        giveBackCapture();
        m_control.events().fireMouseUp(SHORT(p.x), SHORT(p.y));
        return;
    }
    if (m_state.buttonDown)
        m_state.currentPoint = p;
    // The point takes its final position here, before setEdit discards the selection being edited.
    if (m_state.edit.zone == kZoneEnvelopePoint && attached(m_state.edit.selection.get()))
        envelopePointDrag(p);
    const bool captured = m_state.captured;
    setEdit(SelectionEdit{});
    publishFeedback();
    m_state = GestureState{};
    // Carried over the reset, as giveBackCapture does nothing when the flag is false. buttonDown
    // is already cleared, so the capture message that follows does not cancel again.
    m_state.captured = captured;
    giveBackCapture();
    restoreCursor();
}

}  // namespace nuv::interaction
