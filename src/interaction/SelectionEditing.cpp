// Presses, edit steps and releases of lines and selections: check boxes,
// line heights, edges and fades with their value steps, envelope points.
#include "interaction/Gestures.h"

#include "interaction/GestureHost.h"
#include "interaction/EditSteps.h"
#include "interaction/HitZones.h"

#include <algorithm>
#include <limits>

#include <utility>

namespace nuv::interaction {

namespace {


// Gates the envelope points and the start offset that editStep adjusts.
bool shownAsWave(const model::Selection& selection) { return selection.state().contentKind == 2; }

}  // namespace

// True for a scrolling line whose top lies above the lowest bottom of the fixed lines, the first
// ones in the list. With that bottom at 60, a top of 59 is covered and a top of 60 is not. Fixed
// lines themselves never count, and a negative or too large fixedLines() is limited to the list.
bool Gestures::partlyUnderFixed(const model::Line& line) const
{
    const auto& lines = m_host.lines();
    const size_t fixedCount = std::min<size_t>(lines.size(), size_t(std::max<SHORT>(m_host.fixedLines(), 0)));
    if (size_t(line.index()) < fixedCount || fixedCount == 0)
        return false;
    LONG fixedBottom = std::numeric_limits<LONG>::min();
    for (size_t i = 0; i < fixedCount; ++i)
        if (lines[i])
            fixedBottom = std::max(fixedBottom, lines[i]->lineRect().bottom);
    return line.lineRect().top < fixedBottom;
}

LONG Gestures::bodyLeftOf(const RECT& lineRect) const
{
    namespace g = nuv::geometry;
    return g::saturate(g::bodyLeft(lineRect.left, m_host.headerLen(), g::bodyInset(m_host.borderStyle())));
}

// Cuts off the part of the line behind the scale: with a scale height of 30, rows 10 to 50 become
// 30 to 50. A line wholly above the scale's bottom collapses to an empty rectangle, which contains
// no point.
RECT Gestures::raisedLineRect(const model::Selection& selection) const
{
    const RECT r = selection.lineRect();
    const LONG scale = m_host.scaleHeight();
    return RECT{r.left, std::max(r.top, scale), r.right, std::max(r.bottom, scale)};
}

int Gestures::hitZone(const model::Selection& selection, POINT p) const
{
    const model::SelectionState& s = selection.state();
    if (s.visible == VARIANT_FALSE || s.enabled == VARIANT_FALSE || !selection.line())
        return kZoneNone;
    auto& envelope = const_cast<model::Selection&>(selection).state().envelope;
    // Tested before the edges and fades, so a point lying over one of their zones is the one that
    // gets grabbed.
    if (m_host.envelopeMode() && shownAsWave(selection) && envelope.hitTest(p.x, p.y) >= 0)
        return kZoneEnvelopePoint;
    const RECT line = selection.lineRect();
    const RECT body = selectionBodyRect(line, m_host.headerLen(), m_host.scaleHeight());
    if (!contains(body, p))
        return kZoneInLine;
    const auto x = [&](int64_t pos) { return m_host.posToX(line.left, line.right, nuv::geometry::saturate(pos), false); };
    // The fade columns are placeholders until the early exit below is passed, which spares two
    // mappings. With columns 100 and 200, only x from 95 to 205 goes further.
    SelectionColumns columns{x(s.startPos), x(s.endPos), 0, 0, s.fadeEnabled != VARIANT_FALSE};
    // Every zone of a selection lies within (start - 6, end + 6): the fade
    // handles sit between its edges.  Most selections of a line end here.
    if (p.x <= columns.start - 6 || p.x >= columns.end + 6)
        return kZoneInLine;
    columns.fadeIn = x(int64_t(s.startPos) + s.fadeInLen);
    columns.fadeOut = x(int64_t(s.endPos) - s.fadeOutLen);
    return selectionZone(body, columns, p);
}

// The four values travel by pointer so that a handler can answer in them. editStep passes copies
// and stores the answer through a setter; the press and the release pass the selection's own
// fields, where a written value takes effect directly.
void Gestures::fireItemChangeing(LONG kind, model::Selection& selection, LONG* start, LONG* end, LONG* fadeIn,
                                 LONG* fadeOut)
{
    m_host.events().fireItemChangeing(kind, selection.lineIndex(), selection.index(), start, end, fadeIn, fadeOut);
}

// Keeps the selection's editState in step with m_state.edit: a selection that loses the edit goes
// back to 0, the new one gets the zone. Passing an empty SelectionEdit ends the current edit.
void Gestures::setEdit(SelectionEdit edit)
{
    if (m_state.edit.selection && m_state.edit.selection != edit.selection)
        m_state.edit.selection->state().editState = 0;
    if (edit.selection)
        edit.selection->state().editState = edit.zone;
    m_state.edit = std::move(edit);
}

// ---- lines ----

void Gestures::linePress(model::Line& line, POINT p)
{
    // A press is tried as a check box, then as a resize, then against the selections, and the
    // mouse-down events come last. Each call that can run a handler is followed by a check that
    // the line is still attached.
    if (line.state().enabled == VARIANT_FALSE || !contains(line.lineRect(), p))
        return;
    const ComPtr<model::Line> hold(&line);
    line.setDirty(true);
    m_state.pressedLine = hold;
    m_state.pressY = p.y;
    m_state.heightAtPress = line.state().height;
    const RECT rect = line.lineRect();
    const LONG bodyLeft = bodyLeftOf(rect);
    if (contains(lineHeaderRect(rect, bodyLeft), p))
        showCursor(kCursorHand);
    // Stays in force when the check box takes the press, and lineRelease then finds no resize to
    // finish.
    m_state.lineState = kLinePressed;

    if (contains(line.checkBoxRect(), p)) {
        line.put_Checked(line.state().checked != VARIANT_FALSE ? VARIANT_FALSE : VARIANT_TRUE);
        m_host.refresh();
        m_host.events().fireItemCheck(line.index());
        return;
    }
    const int zone = lineZone(rect, bodyLeft, m_host.resizeLineAllowed(), p);
    // The zone's value serves directly as the line state, which later moves and the release go by.
    m_state.lineState = zone;
    if (zone == kLineResize) {
        bool cursorSet = true;
        // The first resize step has no travel yet: it shows the cursor and keeps the height of the
        // press.
        lineMove(line, p, true, cursorSet);
        return;
    }
    // A line partly covered by the fixed ones can still be toggled and resized above, but it is
    // not selected and its selections cannot be grabbed.
    if (partlyUnderFixed(line))
        return;
    m_host.selectLine(line.index());
    if (!attached(&line))
        return;

    LONG found = -1;
    // A copy, because handlers may add or remove selections during the loop; its references also
    // keep each one alive. Going backwards lets the later selection win where two overlap.
    const std::vector<ComPtr<model::Selection>> selections = line.selections();
    for (auto it = selections.rbegin(); it != selections.rend(); ++it) {
        model::Selection* selection = it->get();
        if (!attached(selection) || selection->line() != &line)
            continue;
        if (selectionPress(*selection, p) >= kZoneStartEdge && attached(selection)) {
            found = selection->index();
            // Read before the change so that the event can name the selection that was active
            // until now.
            const LONG previous = line.state().activedSelection;
            m_host.events().fireSelectSelection(line.index(), previous);
            if (attached(selection)) {
                line.put_ActivedSelection(selection->index());
                // Asked again, as the handlers may have shifted the indexes.
                found = selection->index();
            }
            m_state.lineState = kLineSelectionPressed;
            break;
        }
        if (!attached(&line))
            return;
    }
    if (!attached(&line))
        return;
    // With the line at 0 and a header length of 100, x = 105 reports the line and x = 104 the
    // caption.
    if (p.x > rect.left + m_host.headerLen() + 4)
        m_host.events().fireLineMouseDown(line.index(), found, 0);
    else
        m_host.events().fireCaptionMouseDown(line.index());
}

void Gestures::lineMove(model::Line& line, POINT p, bool buttonDown, bool& cursorSet)
{
    if (line.state().enabled == VARIANT_FALSE)
        return;
    const RECT rect = line.lineRect();
    const LONG bodyLeft = bodyLeftOf(rect);
    const bool resizeAllowed = m_host.resizeLineAllowed();
    // With the button down the state from the press decides, so a resize goes on after the pointer
    // has left the bottom rows.
    const int zone = buttonDown ? m_state.lineState : lineZone(rect, bodyLeft, resizeAllowed, p);
    if (contains(rect, p)) {
        if (zone == kLineResize) {
            showCursor(kCursorResize);
            cursorSet = true;
        } else if (contains(lineHeaderRect(rect, bodyLeft), p)) {
            showCursor(buttonDown ? kCursorMove : kCursorHand);
            if (!buttonDown)
                cursorSet = true;
        }
    }
    if (zone == kLineResize) {
        // The travel counts from the press: a height of 40 pressed at y = 100 becomes 70 at y =
        // 130.
        if (buttonDown && m_state.lineState == kLineResizing)
            line.put_Height(nuv::geometry::saturate(int64_t(m_state.heightAtPress) + (int64_t(p.y) - m_state.pressY)));
        return;
    }
    if (partlyUnderFixed(line))
        return;
    if (buttonDown) {
        // Only the line that owns the edited selection takes the step; for other lines a move with
        // the button down ends here.
        if (m_state.edit.zone >= kZoneStartEdge && m_state.edit.selection.get() &&
            m_state.edit.selection->line() == &line)
            editStep(p);
        return;
    }
    // Most selections of a line lie wholly beyond the reach of the pointer:
    // they are passed over by their positions, with no column mapped.
    const LONG startFrom = firstPositionAtOrRightOf(rect, p.x + 6);
    // The two bounds repeat hitZone's reach of start - 6 < x < end + 6 in positions. At x = 100 a
    // selection passes when its start column is at most 105 and its end column at least 95.
    const LONG endUpTo = firstPositionAtOrRightOf(rect, p.x - 5) - 1;
    const std::vector<ComPtr<model::Selection>>& selections = line.selections();
    for (auto it = selections.rbegin(); it != selections.rend() && !cursorSet; ++it)
        if (*it && (*it)->state().startPos < startFrom && (*it)->state().endPos > endUpTo)
            selectionHover(**it, p, cursorSet);
}

LONG Gestures::firstPositionAtOrRightOf(const RECT& lineRect, LONG x) const
{
    // posToX never decreases with the position: bisect for the first column >= x.
    int64_t low = std::numeric_limits<LONG>::min(), high = std::numeric_limits<LONG>::max();
    // No position reaches x, so the largest one stands in as the answer.
    if (m_host.posToX(lineRect.left, lineRect.right, LONG(high), false) < x)
        return LONG(high);
    // The answer stays within low ... high. The 64-bit arithmetic is needed because the full span
    // does not fit in 32 bits, and mid is always below high, so each turn narrows the span.
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        if (m_host.posToX(lineRect.left, lineRect.right, LONG(mid), false) >= x)
            high = mid;
        else
            low = mid + 1;
    }
    return LONG(low);
}

void Gestures::lineRelease(POINT p)
{
    const ComPtr<model::Line> line = m_state.pressedLine;
    if (!line || !attached(line.get()))
        return;
    // Neither a plain press nor a grabbed selection needs this step; the selection takes its own
    // in selectionRelease.
    if (m_state.lineState > kLinePressed && m_state.lineState != kLineSelectionPressed) {
        bool cursorSet = true;
        lineMove(*line, p, true, cursorSet);  // the last resize step
    }
    selectionRelease(p);
    m_state.lineState = kLineIdle;
}

// ---- selections ----

int Gestures::selectionPress(model::Selection& selection, POINT p)
{
    // Grabs the selection if p hits one of its zones and returns that zone. A result below
    // kZoneStartEdge means nothing was grabbed, and linePress goes on to the next selection.
    if (!contains(selection.lineRect(), p))
        return kZoneNone;
    const ComPtr<model::Selection> hold(&selection);
    const int zone = hitZone(selection, p);
    if (zone == kZoneEnvelopePoint)
        return selectionEnvelopePress(selection, p) ? kZoneEnvelopePoint : kZoneNone;
    model::SelectionState& s = selection.state();
    SelectionEdit edit;
    edit.selection = hold;
    edit.zone = zone;
    // Opens an edge drag on the envelope. trimmingEnvelope records it, so that selectionRelease
    // closes it with endEnvelopeEdgeDrag.
    if ((zone == kZoneStartEdge || zone == kZoneEndEdge) && m_host.envelopeMode()) {
        s.envelope.beginEdgeDrag(s.importRunning.load());
        edit.trimmingEnvelope = true;
    }
    const RECT line = selection.lineRect();
    // The position and values of the press are the base that editStep adds the pointer's travel to
    // and that the release compares with.
    edit.pressPosition = m_host.xToPos(line.left, line.right, p.x, false);
    edit.startAtPress = s.startPos;
    edit.endAtPress = s.endPos;
    edit.fadeInAtPress = s.fadeInLen;
    edit.fadeOutAtPress = s.fadeOutLen;
    // Only a grabbed zone becomes the current edit, yet the report below also goes out for a
    // selection whose line was pressed beside it.
    if (zone >= kZoneStartEdge)
        setEdit(std::move(edit));
    // A report: the references are the selection's own fields.
    fireItemChangeing(1, selection, &s.startPos, &s.endPos, &s.fadeInLen, &s.fadeOutLen);
    // The handler may have removed the selection; its edit is dropped so that no later step works
    // on it.
    if (!attached(&selection)) {
        if (m_state.edit.selection.get() == &selection)
            setEdit(SelectionEdit{});
        return kZoneNone;
    }
    if (zone < kZoneStartEdge) {
        if (edit.trimmingEnvelope)
            selection.endEnvelopeEdgeDrag();
        return zone;
    }
    showCursor(cursorForSelectionZone(zone));
    if (zone == kZoneStartEdge || zone == kZoneEndEdge)
        collectSnapTargets(&selection, line);
    editStep(p);  // the first step: an edge's first value, the body's ItemChangeing(6)
    // Handlers run by the first step may have ended or replaced the edit, and then the press
    // counts as not taken.
    return m_state.edit.selection.get() == &selection ? zone : kZoneNone;
}

void Gestures::selectionHover(model::Selection& selection, POINT p, bool& cursorSet)
{
    if (cursorSet || !contains(raisedLineRect(selection), p))
        return;
    const CursorId cursor = cursorForSelectionZone(hitZone(selection, p));
    // A zone without its own cursor leaves cursorSet false, so a selection further back still gets
    // its turn.
    if (cursor == kCursorArrow)
        return;
    // While a drop is refused the shown cursor stays, but the search ends all the same.
    if (!m_state.dropRefused)
        showCursor(cursor);
    cursorSet = true;
}

void Gestures::editStep(POINT p)
{
    // One step of the current edit: the value at the press plus the travel is snapped, limited by
    // valueStep, offered to the host and only then stored. The local reference keeps the selection
    // alive while handlers run.
    SelectionEdit& edit = m_state.edit;
    const ComPtr<model::Selection> selection = edit.selection;
    if (!attached(selection.get()) || edit.zone < kZoneStartEdge)
        return;
    model::SelectionState& s = selection->state();
    if (edit.zone == kZoneEnvelopePoint) {
        envelopePointDrag(p);
        return;
    }
    if (contains(raisedLineRect(*selection), p) && !m_state.dropRefused)
        showCursor(cursorForSelectionZone(edit.zone));

    LONG start = s.startPos, end = s.endPos, fadeIn = s.fadeInLen, fadeOut = s.fadeOutLen;
    const LONG lineIndex = selection->lineIndex(), index = selection->index();
    if (edit.zone != kZoneBody) {
        // Both tables follow the order of the zones from kZoneStartEdge on and must change
        // together with it. The envelope point and the body, which have no entry, are excluded
        // before the lookup.
        static constexpr EditedValue kEdited[] = {EditedValue::start, EditedValue::fadeIn, EditedValue::end,
                                                  EditedValue::fadeOut};
        const EditedValue which = kEdited[edit.zone - kZoneStartEdge];
        const LONG atPress[] = {edit.startAtPress, edit.fadeInAtPress, edit.endAtPress, edit.fadeOutAtPress};
        const RECT line = selection->lineRect();
        ValueStepInput in;
        in.value = which;
        in.valueAtPress = atPress[edit.zone - kZoneStartEdge];
        in.moved = int64_t(m_host.xToPos(line.left, line.right, p.x, false)) - edit.pressPosition;
        in.minPos = m_host.minPos();
        in.maxPos = m_host.maxPos();
        in.superposition = m_host.superposition();
        in.own = Span{s.startPos, s.endPos};
        std::vector<Span> others;
        if (!in.superposition && selection->line()) {
            const LONG active = selection->line()->state().activedSelection;
            for (const ComPtr<model::Selection>& other : selection->line()->selections())
                if (other && other.get() != selection.get() && other->index() != active)
                    others.push_back(Span{other->state().startPos, other->state().endPos});
        }
        in.others = others;
        // A trimmed edge snaps first; the neighbour rules have their say after.
        std::optional<LONG> guide;
        if (which == EditedValue::start || which == EditedValue::end) {
            // An edge at 1000 moved by 50 with a target at 1048 gets a travel of 48, so valueStep
            // sees the snapped position.
            if (const std::optional<int64_t> target = snapPosition(int64_t(in.valueAtPress) + in.moved)) {
                in.moved = *target - in.valueAtPress;
                guide = LONG(*target);
            }
        }
        const LONG value = valueStep(in);
        // valueStep may have held the edge back from the target, and the guide must not mark a
        // place the edge did not reach.
        if (guide && value != *guide)
            guide.reset();
        if (guide || m_state.snapGuide)
            showSnapGuide(guide, true);
        // Fired once per edit, at the first value that differs from the press; selectionRelease
        // sends the matching -1. The flag is set first, so a step run from the handler does not
        // announce it again.
        if (!edit.editBegun && value != in.valueAtPress) {
            edit.editBegun = true;
            m_host.events().fireSituationChange(1, lineIndex, index);
            if (!attached(selection.get()))
                return;
        }
        switch (which) {
        case EditedValue::start: start = value; break;
        case EditedValue::fadeIn: fadeIn = value; break;
        case EditedValue::end: end = value; break;
        case EditedValue::fadeOut: fadeOut = value; break;
        }
        if (which == EditedValue::start && shownAsWave(*selection) && value <= s.endPos) {
            // The audio stays in place while the start is trimmed.
            const int64_t samples = s.samples;
            int64_t offset = samples > 0 ? (int64_t(s.openStartPos) - value) % samples : 0;
            // The remainder takes the sign of the dividend. With 1000 samples, an open start of
            // 500 and a new start of 700, -200 becomes an offset of 800.
            if (offset < 0)
                offset += samples;
            s.startOffset = LONG(offset);
        }
    }
    fireItemChangeing(edit.zone, *selection, &start, &end, &fadeIn, &fadeOut);
    // After the event, edit may describe another selection or none, so its zone is used only if
    // the selection still owns it.
    if (!attached(selection.get()) || m_state.edit.selection != selection)
        return;
    // The host's answer has the last word: an edge it moved off the target shows no guide.
    const bool edge = edit.zone == kZoneStartEdge || edit.zone == kZoneEndEdge;
    if (edge && m_state.snapGuide && (edit.zone == kZoneStartEdge ? start : end) != *m_state.snapGuide)
        showSnapGuide(std::nullopt, true);
    // Only the value of the dragged zone is stored; what a handler writes into the other three
    // copies is dropped.
    switch (edit.zone) {
    case kZoneStartEdge: selection->put_StartPos(start); break;
    case kZoneFadeIn: selection->put_FadeInLen(fadeIn); break;
    case kZoneEndEdge: selection->put_EndPos(end); break;
    case kZoneFadeOut: selection->put_FadeOutLen(fadeOut); break;
    default: return;  // the body moves at the drop
    }
    if (attached(selection.get()))
        selection->rebuildToolTip();
}

void Gestures::selectionRelease(POINT p)
{
    const ComPtr<model::Selection> selection = m_state.edit.selection;
    if (!selection)
        return;
    if (!attached(selection.get())) {
        setEdit(SelectionEdit{});
        return;
    }
    const nuv::geometry::LineRange visible = m_host.visibleLineRange();
    SelectionEdit& edit = m_state.edit;
    // For an envelope point, or a line outside the visible range, the release takes no last step
    // and reports no change.
    if (edit.zone > kZoneInLine && edit.zone != kZoneEnvelopePoint && visible.contains(size_t(selection->lineIndex()))) {
        editStep(p);  // the last value step
        if (!attached(selection.get())) {
            setEdit(SelectionEdit{});
            return;
        }
        model::SelectionState& s = selection->state();
        const bool changed = s.startPos != edit.startAtPress || s.endPos != edit.endAtPress ||
                             s.fadeInLen != edit.fadeInAtPress || s.fadeOutLen != edit.fadeOutAtPress;
        if (changed) {
            // Copied because the handlers below may replace the edit it belongs to.
            const bool begun = edit.editBegun;
            // The handler can still adjust the fields themselves here, and ItemChange then reports
            // the adjusted start and end.
            fireItemChangeing(7, *selection, &s.startPos, &s.endPos, &s.fadeInLen, &s.fadeOutLen);
            if (attached(selection.get()))
                m_host.events().fireItemChange(selection->lineIndex(), selection->index(), s.startPos, s.endPos);
            if (begun && attached(selection.get()))
                m_host.events().fireSituationChange(-1, selection->lineIndex(), selection->index());
        }
    }
    if (m_state.edit.trimmingEnvelope && m_state.edit.selection == selection)
        selection->endEnvelopeEdgeDrag();
    setEdit(SelectionEdit{});
}

// ---- envelope points ----

bool Gestures::selectionEnvelopePress(model::Selection& selection, POINT p)
{
    model::SelectionState& s = selection.state();
    // Refused while the envelope is already being edited, and for content without envelope points.
    if (!shownAsWave(selection) || s.envelope.editDepth() > 0 || s.visible == VARIANT_FALSE ||
        s.enabled == VARIANT_FALSE)
        return false;
    const RECT line = selection.lineRect();
    RECT body = selectionBodyRect(line, m_host.headerLen(), m_host.scaleHeight());
    // Narrows the body to the selection's columns with 3 pixels to spare on each side; the extra 1
    // makes up for the excluded right edge. Columns 100 and 200 accept x from 97 to 203.
    body.left = std::max(body.left, m_host.posToX(line.left, line.right, s.startPos, false) - 3);
    body.right = std::min(body.right, m_host.posToX(line.left, line.right, s.endPos, false) + 3 + 1);
    if (!contains(body, p))
        return false;
    LONG point = s.envelope.hitTest(p.x, p.y);
    // With no point under the pointer a new one is added and grabbed, unless p maps to no envelope
    // value or the envelope is full.
    if (point < 0) {
        const std::optional<audio::EnvelopePoint> value = s.envelope.fromPixel(p.x, p.y);
        if (!value || s.envelope.points().size() >= audio::Envelope::kMaxEditPoints)
            return false;
        point = s.envelope.addPoint(value->x, value->y);
    }
    // No values of the press are stored: a point is placed by the pointer's position, not by its
    // travel.
    SelectionEdit edit;
    edit.selection = ComPtr<model::Selection>(&selection);
    edit.zone = kZoneEnvelopePoint;
    edit.envelopePoint = point;
    setEdit(std::move(edit));
    showCursor(kCursorEnvelopePoint);
    envelopePointDrag(p);
    return true;
}

void Gestures::envelopePointDrag(POINT p)
{
    SelectionEdit& edit = m_state.edit;
    const ComPtr<model::Selection> selection = edit.selection;
    if (!attached(selection.get()) || edit.envelopePoint < 0)
        return;
    audio::Envelope& envelope = selection->state().envelope;
    const LONG count = LONG(envelope.points().size());
    // The envelope may have lost points since the last step. An index of -1 makes the remaining
    // steps of this drag do nothing.
    if (edit.envelopePoint >= count) {
        edit.envelopePoint = -1;
        return;
    }
    const std::optional<audio::EnvelopePoint> value = envelope.fromPixel(p.x, p.y);
    // The first and last points are never deleted: of five points only 1 to 3 are interior.
    const bool interior = edit.envelopePoint > 0 && edit.envelopePoint < count - 1;
    // Dragging an interior point to where no value exists deletes it. In either case the point is
    // let go, and coming back does not pick it up again.
    if (!value) {
        if (interior)
            envelope.deletePoint(edit.envelopePoint);
        edit.envelopePoint = -1;
        restoreCursor();
    } else {
        showCursor(kCursorEnvelopePoint);
        envelope.movePoint(edit.envelopePoint, value->x, value->y);
    }
    selection->changeNotification();
}

}  // namespace nuv::interaction
