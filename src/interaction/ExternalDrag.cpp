// A selection drag driven by the host with coordinates of its own: the same
// feedback decisions and drops as the control's own drags, without the
// cursor, the capture or the mouse events.
#include "interaction/Gestures.h"

#include "interaction/GestureHost.h"
#include "interaction/HitZones.h"

#include <utility>

namespace nuv::interaction {

// Arms the drag without touching buttonDown or opening a drag level; beginMoveOut does the
// opening. With no selected line, or no active selection on it, only the press point and the flags
// are recorded and no new edit is set.
void Gestures::mouseDownOut(POINT p)
{
    m_state.externalDrag = true;
    m_state.firstFeedbackFrame = true;
    m_state.pressPoint = m_state.currentPoint = p;
    m_state.everDragged = false;
    model::Line* selected = m_host.lineAt(m_host.selectedIndex());
    model::Selection* active = selected ? selected->selectionAt(selected->state().activedSelection) : nullptr;
    if (!active)
        return;
    SelectionEdit edit;
    edit.selection = ComPtr<model::Selection>(active);
    edit.zone = EditState::body;
    edit.startAtPress = active->state().startPos;
    edit.endAtPress = active->state().endPos;
    edit.fadeInAtPress = active->state().fadeInLen;
    edit.fadeOutAtPress = active->state().fadeOutLen;
    setEdit(std::move(edit));
    m_state.pressedLine = ComPtr<model::Line>(selected);
}

void Gestures::beginMoveOut()
{
    // An own reference, because starting the drag can run host code that replaces the edit held in
    // the gesture state.
    const ComPtr<model::Selection> selection = m_state.edit.selection;
    if (!m_state.externalDrag || m_state.dragging() || m_state.edit.zone != EditState::body || !attached(selection.get()))
        return;
    const ComPtr<model::Line> line(selection->line());
    m_state.everDragged = true;
    startSelectionDrag(*line, *selection);
}

void Gestures::mouseMoveOut(POINT p)
{
    m_state.currentPoint = p;
    // Before beginMoveOut has opened a level, a move only updates the point.
    if (m_state.selectionDragDepth > 0)
        dragMove();
}

ComPtr<model::Line> Gestures::mouseUpOut(POINT p)
{
    m_state.externalDrag = false;
    ComPtr<model::Line> target;
    // Read before the levels close and the references are dropped below. The selected line stands
    // in when no target was found or the target has left the control.
    if (m_state.everDragged)
        target = m_state.targetLine && attached(m_state.targetLine.get())
                     ? m_state.targetLine
                     : ComPtr<model::Line>(m_host.lineAt(m_host.selectedIndex()));
    m_state.everDragged = false;
    const DragKind kind = closeDrags();
    // The last reported move decides whether this was a drag at all.
    if (kind == DragKind::selection && m_state.movedEnough() && !m_state.dropRefused) {
        // Set only after movedEnough() was tested, so the release point alone cannot cause a drop:
        // pressed at x 10, last moved to 11, released at 40 drops nothing.
        m_state.currentPoint = p;
        m_state.group.empty() ? singleDrop() : groupDrop();
    }
    m_state.targetLine = nullptr;
    m_state.sourceLine = nullptr;
    m_state.dragged = nullptr;
    m_state.dropRefused = false;
    m_state.group.clear();
    setEdit(SelectionEdit{});
    m_state.pressedLine = nullptr;
    return target;
}

}  // namespace nuv::interaction
