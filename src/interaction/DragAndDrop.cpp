// Selection, group and line drags: their start, the decisions every
// feedback frame takes (target line, ghost, overlap fitting, refusal) and
// the drops at the release.
#include "interaction/Gestures.h"

#include "interaction/GestureHost.h"
#include "interaction/EditSteps.h"
#include "interaction/HitZones.h"
#include "model/UpdateGuard.h"

#include <algorithm>

namespace nuv::interaction {

// ---- starting ----

void Gestures::startSelectionDrag(model::Line& line, model::Selection& selection)
{
    // The references keep the clip and its line alive through fireStartSelDrag, whose handler may
    // remove either one from the control. attached() then tells whether they still belong to it.
    const ComPtr<model::Selection> dragged(&selection);
    const ComPtr<model::Line> source(&line);
    m_host.beginUpdate();
    ++m_state.selectionDragDepth;
    m_state.targetStart = selection.state().startPos;
    m_state.targetEnd = selection.state().endPos;
    m_state.dragged = dragged;
    m_host.events().fireStartSelDrag(&line, &selection);
    if (!attached(dragged.get()) || !attached(source.get())) {
        m_state.dragged = nullptr;
        return;  // the drag stays open until the release, which drops nothing
    }
    // The multi-selection: Shift toggles membership (the first becomes the
    // anchor); a plain press outside the group clears it.
    if (!m_modifiers.multiSelect) {
        // A press on a clip that is already grouped keeps the group, so that the whole group can
        // be dragged by any of its members.
        if (!m_host.isGrouped(&selection))
            m_host.clearGroup();
    } else {
        selection.state().grouped = !selection.state().grouped;
        if (!m_host.groupAnchor())
            m_host.setGroupAnchor(selection.lineIndex(), selection.index());
    }
    // Both lines start out the same, so a release before any feedback frame takes the same-line
    // path in singleDrop().
    m_state.sourceLine = m_state.targetLine = source;
}

// Opens the drag with the selected line as its own target, which lineDrop() treats as no move. The
// index is read again after the event because the handler may have changed the selection.
void Gestures::startLineDrag()
{
    m_host.beginUpdate();
    ++m_state.lineDragDepth;
    const LONG selected = m_host.selectedIndex();
    m_host.events().fireStartLineDrag(selected);
    m_state.lineDragTarget = m_host.selectedIndex();
}

// ---- feedback ----

void Gestures::feedbackFrame()
{
    // A selection drag goes before a line drag. It turns into a group drag as soon as one clip on
    // the pressable lines is marked grouped, whether or not that is the clip under the pointer.
    if (m_state.selectionDragDepth > 0) {
        bool grouped = false;
        for (const auto& line : pressableLines(false))
            for (const auto& selection : line->selections())
                grouped = grouped || (selection && selection->state().grouped);
        grouped ? groupFeedback() : selectionFeedback();
    } else if (m_state.lineDragDepth > 0) {
        lineFeedback();
    }
    // Publishing comes after the feedback step, since it copies the ghost, band and refusal that
    // step has just worked out, and before the refresh that paints them.
    publishFeedback();
    m_host.refresh();
}

void Gestures::publishFeedback()
{
    using Kind = render::DragFeedbackState::Kind;
    render::DragFeedbackState& feedback = m_host.dragFeedback();
    // Starting from a default state drops everything left from the frame before. While the drag is
    // thawed for auto-scroll neither branch below runs, so no ghost or insertion mark is
    // published.
    feedback = render::DragFeedbackState{};
    if (m_state.selectionDragDepth > 0 && !m_state.thawed) {
        feedback.kind = m_state.group.empty() ? Kind::selection : Kind::group;
        feedback.ghostStart = m_state.ghostStart;
        feedback.ghostEnd = m_state.ghostEnd;
        feedback.originStart = m_state.originStart;
        feedback.originEnd = m_state.originEnd;
        feedback.bandTop = m_state.bandTop;
        feedback.bandBottom = m_state.bandBottom;
        feedback.refused = m_state.dropRefused;
        // The outlines below carry pixels from the first feedback frame, so this one shift places
        // them all. With the pointer gone from 100 to 130 and a snap of -3, dx is 27.
        feedback.dx = m_state.currentPoint.x - m_state.originX + m_state.groupSnapDx;
        for (const GroupMember& member : m_state.group) {
            if (!attached(member.selection.get()))
                continue;
            // The line's rectangle is read anew each frame, so an outline keeps to its line's
            // current top and bottom.
            const RECT line = member.selection->lineRect();
            feedback.outlines.push_back({member.originStart, member.originEnd, line.top, line.bottom});
        }
        // The host's own drag keeps the host's pointer.
        feedback.movedEnough = !m_state.externalDrag &&
                               (feedback.kind == Kind::group ? feedback.dx != 0 || m_state.movedEnough() : m_state.movedEnough());
        feedback.copy = m_modifiers.copy;
        feedback.snapGuide = m_state.snapGuide;
    } else if (m_state.lineDragDepth > 0 && !m_state.thawed) {
        feedback.kind = Kind::line;
        feedback.insertionY = m_state.insertionY;
        feedback.refused = m_state.dropRefused;
        feedback.movedEnough = true;
    }
}

// Chooses between an ordinary feedback frame and auto-scroll. Without a vertical bar there is
// nothing to scroll, and without a site no tick could be posted, so both cases give plain
// feedback.
void Gestures::dragMove()
{
    if (!m_host.hasVerticalScrollBar()) {
        feedbackFrame();
        return;
    }
    const LONG y = m_state.currentPoint.y;
    const LONG above = m_host.scaleHeight();
    const LONG below = m_host.clientSize().cy - m_host.hScrollHeight();
    WindowSite* site = m_host.site();
    // Both borders still belong to the lines region. With a scale of 30, a client height of 400
    // and a bar of 16, scrolling starts at y 29 or 385, not at 30 or 384.
    if ((y < above || y > below) && site) {
        // The flag pairs each endUpdate() here with one beginUpdate() further down. Without it,
        // every move outside the region would end the update again and upset the nesting.
        if (!m_state.thawed) {
            m_state.thawed = true;
            m_host.endUpdate();  // the worker's frames show the lines scrolling
        }
        m_autoScrollStep = y < above ? -5 : 5;
        GestureHost& host = m_host;
        // The tick refers to the host and to the member, not to this call's locals, so it stays
        // valid after the return and reads the step that is current when it runs.
        LONG& step = m_autoScrollStep;
        m_autoScroll.start(*site, std::chrono::milliseconds(20), [&host, &step] { host.autoScrollStep(step); });
        return;
    }
    // The ticks must end before the update is reopened, or one still queued could scroll the lines
    // underneath the new snapshot.
    stopAutoScroll();
    if (m_state.thawed) {
        m_state.thawed = false;
        m_host.beginUpdate();  // a new snapshot of the scrolled lines
    }
    feedbackFrame();
}

void Gestures::stopAutoScroll() { m_autoScroll.stop(); }

// Computes one frame of a single-clip drag in pixels: shift the ghost, snap it, find the line
// under the pointer, fit the ghost among that line's clips, then turn the result into the target
// positions that place() uses.
void Gestures::selectionFeedback()
{
    // publishFeedback() tells a single drag from a group drag by whether this list is empty.
    m_state.group.clear();
    const ComPtr<model::Selection> dragged = m_state.dragged;
    if (!attached(dragged.get()))
        return;
    const RECT axis = dragged->lineRect();
    // The origin is fixed once, at the first feedback frame. Later ghosts are all computed from
    // it, so rounding does not build up from move to move.
    if (m_state.firstFeedbackFrame) {
        m_state.firstFeedbackFrame = false;
        m_state.originX = m_state.currentPoint.x;
        m_state.originStart = m_host.posToX(axis.left, axis.right, dragged->state().startPos, false);
        m_state.originEnd = m_host.posToX(axis.left, axis.right, dragged->state().endPos, false);
        collectSnapTargets(dragged.get(), axis);
    }
    const LONG dx = m_state.currentPoint.x - m_state.originX;
    m_state.ghostStart = m_state.originStart + dx;
    m_state.ghostEnd = m_state.originEnd + dx;
    // A clip too short to cover a pixel at this zoom has both edges on the same x. The frame ends
    // here, and the target line and positions keep their previous values.
    if (m_state.ghostStart == m_state.ghostEnd)
        return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With a reversed range every pixel gives MinPos.
    const auto toPos = [&](LONG x) {
        return std::clamp(m_host.xToPos(axis.left, axis.right, x, false), m_host.minPos(), std::max(m_host.minPos(), m_host.maxPos()));
    };
    // The edge of the clip nearer to a target snaps onto it; the ghost shows where.
    const int64_t length = int64_t(dragged->state().endPos) - dragged->state().startPos;
    // The length comes from the clip's positions, not from pixels, so snapping cannot stretch it.
    // For a clip of length 600 with its ghost at 1990 and a shift of 10, the snapped span is 2000
    // to 2600.
    std::optional<SnapTargets::SpanSnap> snap;
    int64_t snappedStart = 0;
    if (const int64_t start = toPos(m_state.ghostStart); (snap = snapSpan(start, start + length))) {
        snappedStart = start + snap->shift;
        m_state.ghostStart = m_host.posToX(axis.left, axis.right, nuv::geometry::saturate(snappedStart), false);
        m_state.ghostEnd = m_host.posToX(axis.left, axis.right, nuv::geometry::saturate(snappedStart + length), false);
    }
    // Cleared before findTargetLine(), which may set it. The fit below can only add a refusal,
    // never take one back.
    m_state.dropRefused = false;
    findTargetLine();
    const ComPtr<model::Line> target = m_state.targetLine;
    // findTargetLine() fires an event, so the clip or the line may be gone by now. The target is
    // also null when a refusal found no selected line.
    if (!attached(dragged.get()) || !target || !attached(target.get()))
        return;
    // The dragged clip is left out so that it does not collide with its own old place. All spans
    // use the same axis as the ghost and can be compared with it directly.
    std::vector<Span> others;
    for (const ComPtr<model::Selection>& other : target->selections())
        if (other && other != dragged)
            others.push_back(Span{m_host.posToX(axis.left, axis.right, other->state().startPos, false),
                                  m_host.posToX(axis.left, axis.right, other->state().endPos, false)});
    const LONG xMin = m_host.posToX(axis.left, axis.right, m_host.minPos(), false);
    const LONG xMax = m_host.posToX(axis.left, axis.right, m_host.maxPos(), false);
    const GhostFit fit = fitGhost(m_state.ghostStart, m_state.ghostEnd, xMin, xMax, m_host.superposition(), others);
    // The snap counts only if the fit accepted the ghost and left both edges where the snap had
    // put them.
    const bool snapHeld = snap && !fit.refused && fit.start == m_state.ghostStart && fit.end == m_state.ghostEnd;
    m_state.ghostStart = fit.start;
    m_state.ghostEnd = fit.end;
    m_state.dropRefused = m_state.dropRefused || fit.refused;
    if (snapHeld) {
        // A held snap stores its exact positions. Going back through pixels would lose them: at
        // 100 positions per pixel, 2040 could come back as 2000.
        m_state.targetStart = nuv::geometry::saturate(snappedStart);
        m_state.targetEnd = nuv::geometry::saturate(snappedStart + length);
    } else {
        m_state.targetStart = toPos(fit.start);
        m_state.targetEnd = toPos(fit.end);
    }
    showSnapGuide(snapHeld ? std::optional<LONG>(nuv::geometry::saturate(snap->target)) : std::nullopt, false);
    showDragCursor();
}

// Picks the line under the pointer and asks the host whether it may take the drop. The first line
// reaches up without limit and the last one down, so a pointer outside the stack still finds a
// line.
void Gestures::findTargetLine()
{
    const LONG y = m_state.currentPoint.y;
    const std::vector<ComPtr<model::Line>> lines = pressableLines(false);
    for (size_t i = 0; i < lines.size(); ++i) {
        const RECT r = lines[i]->lineRect();
        // The first match wins, so the 4 pixels above a line matter only where there is a gap.
        // With lines at 100 to 140 and 140 to 180, y 138 meets both tests and goes to the upper
        // line.
        const bool hit = (r.top - 4 < y && y < r.bottom) || (i + 1 == lines.size() && y >= r.bottom) ||
                         (i == 0 && y <= r.top);
        if (!hit)
            continue;
        m_state.bandTop = r.top;
        m_state.bandBottom = r.bottom;
        // Starts as accepted, so a handler that leaves the value alone allows the drop.
        LONG accept = 1;
        m_host.events().fireMoveSelDrag(lines[i].get(), &accept);
        if (accept == 0 || lines[i]->state().enabled == VARIANT_FALSE || !attached(lines[i].get())) {
            m_state.dropRefused = true;
            m_state.targetLine = ComPtr<model::Line>(m_host.lineAt(m_host.selectedIndex()));
        } else {
            m_state.targetLine = lines[i];
        }
        return;
    }
}

void Gestures::showDragCursor()
{
    if (m_state.externalDrag || !m_state.movedEnough())
        return;
    // Refusal goes before copy: with the copy modifier held, a refused drop still shows the
    // refused pointer.
    if (m_state.dropRefused)
        showCursor(kCursorRefused);
    else
        showCursor(m_modifiers.copy ? kCursorCopy : kCursorMove);
}

// Moves all grouped clips sideways by one common pixel shift. Each stays on its own line, so no
// target line is looked up here.
void Gestures::groupFeedback()
{
    // Kept in a local because the member flag is cleared at once, while the setup for the first
    // frame has to run below.
    const bool first = m_state.firstFeedbackFrame;
    m_state.firstFeedbackFrame = false;
    if (first) {
        m_state.originX = m_state.currentPoint.x;
        m_state.group.clear();
        for (const auto& line : pressableLines(false)) {
            const RECT axis = line->lineRect();
            for (const ComPtr<model::Selection>& selection : line->selections()) {
                if (!selection || !selection->state().grouped)
                    continue;
                GroupMember member;
                member.selection = selection;
                member.originStart = m_host.posToX(axis.left, axis.right, selection->state().startPos, false);
                member.originEnd = m_host.posToX(axis.left, axis.right, selection->state().endPos, false);
                m_state.group.push_back(member);
            }
        }
        if (const model::Selection* dragged = m_state.dragged.get())
            collectSnapTargets(dragged, dragged->lineRect());
    }
    const LONG dx = m_state.currentPoint.x - m_state.originX;
    // Reset each frame because snapGroup() sets it only when a snap is found; an old value would
    // go on shifting the outlines.
    m_state.groupSnapDx = 0;
    for (GroupMember& member : m_state.group) {
        if (!attached(member.selection.get()))
            continue;
        const RECT axis = member.selection->lineRect();
        // Ghosts start from the origin again each time, which also removes the snap shift that
        // snapGroup() added in the frame before.
        member.ghostStart = member.originStart + dx;
        member.ghostEnd = member.originEnd + dx;
        const auto toPos = [&](LONG x) {
            return std::clamp(m_host.xToPos(axis.left, axis.right, x, false), m_host.minPos(),
                              std::max(m_host.minPos(), m_host.maxPos()));
        };
        member.targetStart = toPos(member.ghostStart);
        member.targetEnd = toPos(member.ghostEnd);
    }
    snapGroup();
    showDragCursor();
}

void Gestures::snapGroup()
{
    // The dragged selection's nearer edge snaps; the whole group moves with it.
    const auto reference = std::find_if(m_state.group.begin(), m_state.group.end(), [&](const GroupMember& member) {
        // The dragged clip may be missing from the group, for instance when the press toggled it
        // out. Then nothing snaps, and the targets from groupFeedback() stand.
        return member.selection == m_state.dragged && attached(member.selection.get());
    });
    std::optional<SnapTargets::SpanSnap> snap;
    if (reference != m_state.group.end()) {
        const int64_t length = int64_t(reference->selection->state().endPos) - reference->selection->state().startPos;
        snap = snapSpan(reference->targetStart, reference->targetStart + length);
    }
    if (!snap) {
        showSnapGuide(std::nullopt, false);
        return;
    }
    const RECT axis = reference->selection->lineRect();
    const int64_t snappedStart = int64_t(reference->targetStart) + snap->shift;
    // Must be taken before the loop below, which adds this shift to the ghostStart of the dragged
    // member too.
    m_state.groupSnapDx = m_host.posToX(axis.left, axis.right, nuv::geometry::saturate(snappedStart), false) -
                          reference->ghostStart;
    // Every member moves by exactly the positions the dragged one moves.
    const int64_t moved = snappedStart - reference->selection->state().startPos;
    for (GroupMember& member : m_state.group) {
        if (!attached(member.selection.get()))
            continue;
        const int64_t length = int64_t(member.selection->state().endPos) - member.selection->state().startPos;
        const int64_t start = std::clamp<int64_t>(int64_t(member.selection->state().startPos) + moved,
                                                  m_host.minPos(), std::max(m_host.minPos(), m_host.maxPos()));
        member.targetStart = nuv::geometry::saturate(start);
        member.targetEnd = nuv::geometry::saturate(start + length);
        member.ghostStart += m_state.groupSnapDx;
        member.ghostEnd += m_state.groupSnapDx;
    }
    showSnapGuide(nuv::geometry::saturate(snap->target), false);
}

// Finds the index the line would be inserted before, and the y of the mark. With lines at 100 to
// 140 and 140 to 180, y 150 gives the second line's index and a mark at 140.
void Gestures::lineFeedback()
{
    const LONG y = m_state.currentPoint.y;
    const std::vector<ComPtr<model::Line>> lines = pressableLines(false);
    const nuv::geometry::LineRange range = m_host.visibleLineRange();
    // Used when the pointer is below every line: the index one past the last visible line, with
    // the mark at the bottom of the last pressable one.
    LONG target = LONG(range.end);
    m_state.insertionY = lines.empty() ? 0 : lines.back()->lineRect().bottom;
    for (const ComPtr<model::Line>& line : lines) {
        if (line->lineRect().bottom > y) {
            target = line->index();
            m_state.insertionY = line->lineRect().top;
            break;
        }
    }
    m_state.dropRefused = false;
    LONG accept = 1;
    m_host.events().fireMoveLineDrag(target, &accept);
    if (accept == 0) {
        m_state.dropRefused = true;
        // Falling back to the selected line makes lineDrop() do nothing if the button is released
        // now.
        target = m_host.selectedIndex();
        if (const model::Line* selected = m_host.lineAt(target))
            m_state.insertionY = selected->lineRect().top;
    }
    m_state.lineDragTarget = target;
    showCursor(kCursorMove);
}

// ---- drops ----

void Gestures::place(model::Selection& selection, bool moveEnvelope)
{
    model::SelectionState& s = selection.state();
    // Has to be read before the end is overwritten on the next line.
    const int64_t length = int64_t(s.endPos) - s.startPos;
    // Opening the end first keeps the start from passing it. Moving 100 to 200 onto 500 to 600
    // would otherwise put the start at 500 while the end is still 200.
    selection.put_EndPos(m_host.maxPos());
    int64_t start = m_state.targetStart;
    // Left of the view the end decides. With StartView 1000, a target of 990 to 1300 and a length
    // of 320, the clip starts at 980.
    if (m_state.targetStart < m_host.startView())
        start = int64_t(m_state.targetEnd) - length;
    selection.put_StartPos(nuv::geometry::saturate(start));
    selection.put_EndPos(nuv::geometry::saturate(start + length));
    if (moveEnvelope)
        s.envelope.moveXRange(float(s.startPos), float(s.endPos));
    // Comes last because it builds on the start position just stored.
    s.openStartPos = nuv::geometry::saturate(int64_t(s.startPos) + s.startOffset);
}

void Gestures::singleDrop()
{
    if (!m_state.sourceLine || !m_state.targetLine || !attached(m_state.sourceLine.get()) ||
        !attached(m_state.targetLine.get()) || !attached(m_state.dragged.get()))
        return;
    if (m_state.sourceLine == m_state.targetLine)
        dropOnSameLine();
    else
        dropOntoOtherLine();
}

void Gestures::dropOnSameLine()
{
    const ComPtr<model::Line> line = m_state.sourceLine;
    ComPtr<model::Selection> placed = m_state.dragged;
    // Only a press on the body of this very clip moves it. A press in another zone, or a clip that
    // has since left the line, ends here without a change.
    if (m_state.edit.selection != placed || m_state.edit.zone != kZoneBody || placed->line() != line.get())
        return;
    if (m_modifiers.copy) {
        ComPtr<IASelection> copy;
        IASelection* source = placed.get();
        IATimeLine* target = line.get();
        m_host.duplicateSelection(-1, &source, &target, copy.put());
        // From here on the copy is the clip being placed, and the original keeps its positions. A
        // duplicate that was not made fails the check below.
        placed = ComPtr<model::Selection>(com::implementationOf<model::Selection>(copy.get()));
        if (!attached(placed.get()) || !attached(line.get()))
            return;
    }
    // Code 1 goes out before the change and -1 after it. The clip is checked in between because
    // the handler may remove it.
    m_host.events().fireSituationChange(1, line->index(), line->state().activedSelection);
    if (!attached(placed.get()))
        return;
    {
        // The inner block ends the update before the closing event is fired.
        const HostUpdateGuard update(m_host);
        place(*placed, false);
        line->setDirty(true);
    }
    if (attached(line.get()))
        m_host.events().fireSituationChange(-1, line->index(), line->state().activedSelection);
}

void Gestures::dropOntoOtherLine()
{
    const ComPtr<model::Line> source = m_state.sourceLine;
    const ComPtr<model::Line> target = m_state.targetLine;
    const ComPtr<model::Selection> dragged = m_state.dragged;
    m_host.events().fireSituationChange(2, source->index(), source->state().activedSelection);
    // The move below works by indices, so the clip must still be on the source line after the
    // event. Otherwise dragged->index() would be used with the wrong line.
    if (!attached(source.get()) || !attached(target.get()) || !attached(dragged.get()) || dragged->line() != source.get())
        return;
    ComPtr<model::Selection> placed;
    LONG oldStart = 0, oldEnd = 0;
    bool placedHere = false;
    {
        const HostUpdateGuard update(m_host);
        if (!m_modifiers.copy) {
            // The index one past the target's last clip appends the moved one.
            placed = m_host.moveSelection(source->index(), dragged->index(), target->index(),
                                             LONG(target->selections().size()));
        } else {
            ComPtr<IASelection> copy;
            IASelection* from = dragged.get();
            IATimeLine* to = target.get();
            m_host.duplicateSelection(-1, &from, &to, copy.put());
            placed = ComPtr<model::Selection>(com::implementationOf<model::Selection>(copy.get()));
        }
        // Remembered outside the block, because the end events are fired only after the update
        // guard is gone.
        placedHere = attached(placed.get());
        if (placedHere) {
            // Read before place() overwrites them; fireEndSelDrag() reports them as the old span.
            oldStart = placed->state().startPos;
            oldEnd = placed->state().endPos;
            place(*placed, true);
            source->setDirty(true);
            target->setDirty(true);
        }
    }
    if (!placedHere || !attached(target.get()))
        return;
    m_host.events().fireEndSelDrag(target.get(), placed.get(), oldStart, oldEnd);
    // Checked again because the fireEndSelDrag() handler may have removed the clip.
    if (attached(placed.get()))
        m_host.events().fireSituationChange(-2, placed->lineIndex(), placed->index());
}

void Gestures::groupDrop()
{
    const nuv::geometry::LineRange visible = m_host.visibleLineRange();
    // Works on a copy of the list, so a change to the drag state during the loop cannot disturb
    // it.
    const std::vector<GroupMember> members = m_state.group;
    for (const GroupMember& member : members) {
        model::Selection* selection = member.selection.get();
        // Members that were removed, ungrouped or whose line is out of sight are skipped and keep
        // their positions.
        if (!attached(selection) || !selection->state().grouped || !visible.contains(size_t(selection->lineIndex())))
            continue;
        const HostUpdateGuard update(m_host);
        const int64_t length = int64_t(selection->state().endPos) - selection->state().startPos;
        // The same order as in place(): length first, then the end out of the way, then the start
        // and the real end.
        selection->put_EndPos(m_host.maxPos());
        selection->put_StartPos(member.targetStart);
        selection->put_EndPos(nuv::geometry::saturate(member.targetStart + length));
    }
}

// Turns the insertion index from lineFeedback() into the line's final index and moves it. Nothing
// happens if the target is the line itself or either index is negative.
void Gestures::lineDrop()
{
    const LONG selected = m_host.selectedIndex();
    LONG target = m_state.lineDragTarget;
    if (target == selected || target < 0 || selected < 0)
        return;
    const HostUpdateGuard update(m_host);
    if (selected < target)
        --target;
    m_host.moveLine(selected, target);
    m_host.events().fireSituationChange(0, selected, target);
    m_host.events().fireEndLineDrag(selected, target);
    // The handlers above may have removed lines, so the index is limited to those left; with no
    // lines it becomes -1.
    m_host.storeSelectedIndex(std::clamp<LONG>(target, -1, m_host.lineCount() - 1));
}

}  // namespace nuv::interaction
