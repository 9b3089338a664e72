/*
 * Carries a gesture from press through moves to release, on state that the line, selection and
 * drag code shares. A press is armed, offered to the lines under the pointer and finished, which
 * may open a drag level that holds back painting. Moves then feed either the drag or the pressed
 * line's edit. On release the levels close before a drop changes anything, and the edit is
 * finished and cleared after that. Since events can run host code in between, objects are held by
 * reference and tested with attached() before they are used again.
 */
#include "interaction/Gestures.h"

#include "interaction/GestureHost.h"
#include "interaction/HitZones.h"

#include <algorithm>
#include <utility>
#include <limits>

namespace nuv::interaction {

bool Gestures::attached(const model::Line* line) const
{
    // The owner alone is not enough: the list must still hold this very object at its index. A
    // removed line whose old index now belongs to another line fails the comparison. Null is never
    // attached.
    return line && line->control() == m_host.lineOwner() && m_host.lineAt(line->index()) == line;
}

bool Gestures::attached(const model::Selection* selection) const
{
    // The line is tested first, because the last test looks the selection up in it.
    return selection && attached(selection->line()) && selection->control() == m_host.lineOwner() &&
           selection->line()->selectionAt(selection->index()) == selection;
}

void Gestures::key(WPARAM key, bool down)
{
    // Ctrl turns copying on only when ctrlKeyEnabled is set, but a copy already on survives
    // repeated key-downs after that switch goes off. Key-up clears it in either case.
    if (key == static_cast<WPARAM>(VK_CONTROL))
        m_modifiers.copy = down ? (m_modifiers.ctrlKeyEnabled || m_modifiers.copy) : false;
    else if (key == static_cast<WPARAM>(VK_SHIFT))
        m_modifiers.multiSelect = down;
    else if (key == static_cast<WPARAM>(VK_MENU))
        m_modifiers.snapSuspended = down;
    // The modifiers are updated before the event, so a handler that looks at them finds the new
    // state. The drag is tested after it, since the handler may have ended the drag.
    const BYTE code = static_cast<BYTE>(key & 0xFF);
    down ? m_host.events().fireKeyDown(code) : m_host.events().fireKeyUp(code);
    // A drag under way shows the move or copy pointer the modifier now asks for.
    if (m_state.selectionDragDepth > 0 && m_state.buttonDown)
        showDragCursor();
}

void Gestures::focusLost()
{
    m_modifiers.copy = false;
    m_modifiers.multiSelect = false;
    m_modifiers.snapSuspended = false;
}

void Gestures::pointerLeft()
{
    // While the button is held the gesture keeps its cursor, even outside the control.
    if (!m_state.buttonDown)
        resetHoverCursor();
}

void Gestures::resetHoverCursor()
{
    m_hoverCursor = false;
    if (m_host.shownCursor() != kCursorArrow)
        showCursor(kCursorArrow);
}

// ---- press, move, release ----

std::vector<ComPtr<model::Line>> Gestures::pressableLines(bool reversed) const
{
    std::vector<LONG> heights;
    const nuv::geometry::LineStack stack = m_host.lineStack(heights);
    const nuv::geometry::LineRange range = m_host.visibleLineRange();
    std::vector<ComPtr<model::Line>> lines;
    const auto& all = m_host.lines();
    // The range is also bounded by the list itself, and the lines are returned as references, so a
    // handler that changes the list during the caller's loop does no harm to that loop.
    for (size_t i = range.first; i < range.end && i < all.size(); ++i)
        if (all[i] && !nuv::geometry::hiddenUnderFixed(stack, i))
            lines.push_back(all[i]);
    if (reversed)
        std::reverse(lines.begin(), lines.end());
    return lines;
}

std::vector<ComPtr<model::Line>> Gestures::linesAt(POINT p) const
{
    const auto& all = m_host.lines();
    // Clamped at both ends: -1 fixed lines count as 0, and 5 fixed lines in a list of 3 count as
    // 3.
    const size_t fixedCount = std::min<size_t>(all.size(), size_t(std::max<SHORT>(m_host.fixedLines(), 0)));
    std::vector<ComPtr<model::Line>> found;
    // With no fixed lines this stays at the lowest value, so the test against the fixed block
    // below passes for any real rectangle.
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
    // Bisection needs the scrolled bottoms in ascending order; empty slots count as above p. With
    // bottoms 40, 80 and 120 and p.y at 80, the third line is found, since a bottom edge belongs
    // to the line below.
    const auto it = std::partition_point(scrolled, all.end(), [&](const ComPtr<model::Line>& line) {
        return !line || line->lineRect().bottom <= p.y;
    });
    // A scrolled line wholly under the fixed block takes no mouse input.
    if (it != all.end() && *it && contains((*it)->lineRect(), p) && (*it)->lineRect().bottom > fixedBottom)
        found.push_back(*it);
    return found;
}

void Gestures::armPress(POINT p)
{
    m_state.buttonDown = true;
    m_state.envelopeGesture = false;
    m_state.firstFeedbackFrame = true;
    m_state.pressPoint = m_state.currentPoint = p;
    m_state.group.clear();
    m_state.snapTargets = SnapTargets{};
    m_state.snapGuide.reset();
}

void Gestures::pressLines(POINT p)
{
    // Walked backwards, so a scrolled line is pressed before the fixed line that covers it. Each
    // is tested again because the press before it may have run host code.
    std::vector<ComPtr<model::Line>> pressed = linesAt(p);
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it)
        if (attached(it->get()))
            linePress(**it, p);
}

void Gestures::finishPress(POINT p)
{
    // Drags start from the selected line: its active selection's body, or its header.
    if (model::Line* selected = m_host.lineAt(m_host.selectedIndex())) {
        // Keeps the line alive while the drag starts.
        const ComPtr<model::Line> line(selected);
        SelectionEdit& edit = m_state.edit;
        // The pressed selection must still be the active one of the selected line; a handler that
        // ran during the press may have chosen another, and then no drag starts.
        if (m_state.pressedLine.get() == selected && edit.zone == kZoneBody && attached(edit.selection.get()) &&
            edit.selection->line() == selected && selected->state().activedSelection == edit.selection->index())
            startSelectionDrag(*selected, *edit.selection);
        else if (m_state.pressedLine.get() == selected && m_state.lineState == kLineHeaderPressed)
            startLineDrag();
    }
    m_host.events().fireMouseDown(SHORT(p.x), SHORT(p.y));
    // Asked again after MouseDown, whose handler may have ended the gesture.
    if (m_state.dragging() && m_state.buttonDown)
        feedbackFrame();
    else
        m_host.refresh();
}

void Gestures::notePoint(POINT p)
{
    if (m_state.buttonDown)
        m_state.currentPoint = p;
}

void Gestures::hover(POINT p)
{
    // Only a line under the pointer shows a cursor.
    bool cursorSet = false;
    for (const ComPtr<model::Line>& line : linesAt(p))
        if (attached(line.get()))
            lineMove(*line, p, false, cursorSet);
    // The flag remembers that a hover set the cursor, so the arrow is restored once on leaving and
    // not at every move.
    if (cursorSet)
        m_hoverCursor = true;
    else if (m_hoverCursor)
        resetHoverCursor();
}

void Gestures::dragStep(POINT p)
{
    m_state.currentPoint = p;
    if (m_state.dragging()) {
        dragMove();
        return;
    }
    if (m_state.pressedLine && attached(m_state.pressedLine.get())) {
        bool cursorSet = true;
        // Held separately, because the gesture may drop its pressed line while the move is
        // handled.
        const ComPtr<model::Line> line = m_state.pressedLine;
        lineMove(*line, p, true, cursorSet);
    }
}

Gestures::DragKind Gestures::closeDrags()
{
    stopAutoScroll();
    // The feedback goes with the last frozen frame.
    m_host.dragFeedback() = render::DragFeedbackState{};
    // A level given back for auto-scrolling is not given back twice.
    bool thawed = std::exchange(m_state.thawed, false);
    // Each open level owes one endUpdate, less the one already given back while thawed: two levels
    // and thawed make one call, one level and thawed makes none.
    const auto close = [&] {
        if (!std::exchange(thawed, false))
            m_host.endUpdate();
    };
    DragKind kind = DragKind::none;
    // The count drops before endUpdate is called, so code re-entering from there does not close
    // the same level twice.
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

bool Gestures::releaseDrags(POINT p, bool allowDrop)
{
    const bool wasDown = m_state.buttonDown;
    // Here the release point counts towards the distance: a press at (10, 10) released at (12, 10)
    // drops, one released at (11, 11) does not.
    if (wasDown)
        m_state.currentPoint = p;
    const DragKind kind = closeDrags();
    if (allowDrop && wasDown && m_state.movedEnough() && !m_state.dropRefused) {
        if (kind == DragKind::selection)
            m_state.group.empty() ? singleDrop() : groupDrop();
        else if (kind == DragKind::line)
            lineDrop();
    }
    // The edit and the pressed line are left alone, as finishRelease still needs them.
    m_state.targetLine = nullptr;
    m_state.sourceLine = nullptr;
    m_state.dragged = nullptr;
    m_state.dropRefused = false;
    m_state.group.clear();
    return wasDown;
}

void Gestures::finishRelease(POINT p, bool wasDown)
{
    if (wasDown)
        lineRelease(p);
    m_state.buttonDown = false;
    m_state.firstFeedbackFrame = false;
    m_state.pressedLine = nullptr;
    m_state.lineState = kLineIdle;
    setEdit(SelectionEdit{});
    endSnapping();
    m_host.giveBackCapture();
    if (m_host.shownCursor() != kCursorArrow && !m_hoverCursor)
        resetHoverCursor();
    // Fired last, when the state is idle and the capture is returned, so the handler may start
    // something new.
    m_host.events().fireMouseUp(SHORT(p.x), SHORT(p.y));
}

void Gestures::abandon()
{
    // Must come before the state is reset, because the depth counters tell how many endUpdate
    // calls are still owed.
    closeDrags();
    m_host.giveBackCapture();
    setEdit(SelectionEdit{});
    endSnapping();
    publishFeedback();
    m_state = GestureState{};
}

bool Gestures::doubleClick(POINT p)
{
    const LONG headerLen = m_host.headerLen();
    const std::vector<ComPtr<model::Line>> lines = m_host.lines();  // referenced: a handler may change the list
    for (const ComPtr<model::Line>& line : lines) {
        if (!line)
            continue;
        const RECT r = line->lineRect();
        // The header zone reaches 4 columns past the header, to x 104 for a line at 0 with a
        // header of 100. It is tested first, so it wins over a selection lying there.
        if (contains(RECT{r.left, r.top, r.left + headerLen + 4, r.bottom}, p)) {
            m_host.events().fireMouseDblClickHeader(line->index());
            return true;
        }
        for (const ComPtr<model::Selection>& selection : line->selections()) {
            if (!selection)
                continue;
            // Unclamped, so a selection reaching outside the view keeps its true edges. Where
            // selections overlap, the lowest index gets the event.
            const RECT span{m_host.posToX(r.left, r.right, selection->state().startPos, false), r.top + 1,
                            m_host.posToX(r.left, r.right, selection->state().endPos, false), r.bottom - 1};
            if (contains(span, p)) {
                m_host.events().fireMouseDblClickSelection(line->index(), selection->index());
                return true;
            }
        }
    }
    return false;
}

void Gestures::envelopePress(POINT p)
{
    // In this mode the press is only reported and nothing is armed; envelopeRelease mirrors that.
    if (m_host.moveCursorMode()) {
        m_host.events().fireMouseDown(SHORT(p.x), SHORT(p.y));
        return;
    }
    m_state.buttonDown = true;
    m_state.envelopeGesture = true;
    m_state.pressPoint = m_state.currentPoint = p;
    for (const ComPtr<model::Line>& line : pressableLines(false)) {
        if (!attached(line.get()) || line->state().enabled == VARIANT_FALSE || !contains(line->lineRect(), p))
            continue;
        m_host.selectLine(line->index());
        if (!attached(line.get()))
            continue;
        // A copy, so changes to the line's list cannot disturb the loop. The highest index is
        // tried first, and the first selection that takes the press ends the search.
        const auto selections = line->selections();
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
    m_host.refresh();
}

void Gestures::envelopeRelease(POINT p)
{
    if (m_host.moveCursorMode()) {
        m_host.giveBackCapture();
        m_host.events().fireMouseUp(SHORT(p.x), SHORT(p.y));
        return;
    }
    if (m_state.buttonDown)
        m_state.currentPoint = p;
    // One last step brings the point to the release position before the edit is dropped.
    if (m_state.edit.zone == kZoneEnvelopePoint && attached(m_state.edit.selection.get()))
        envelopePointDrag(p);
    // Cleared through setEdit, since overwriting the state alone would not update the selection's
    // own edit state.
    setEdit(SelectionEdit{});
    publishFeedback();
    m_state = GestureState{};
    m_host.giveBackCapture();
    restoreCursor();
}

}  // namespace nuv::interaction
