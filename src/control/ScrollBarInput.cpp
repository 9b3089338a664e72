/*
 * Turns presses, drags and button repeats on one scroll bar into position changes on its
 * ScrollBarModel. layout() leaves the parts and the stored thumb behind, and mouseDown() and
 * repeatStep() test points against those, so a layout must come before a press can find an arrow,
 * the thumb or the track. The press picks the hold that decides what follows: arrows and track
 * step at once and again through repeatStep(), while a held thumb moves nothing until the next
 * layout() reads the recorded mouse point.
 */
#include "control/ScrollBarInput.h"

namespace nuv::control {

using render::ScrollBarHold;

namespace {

render::ScrollBarValues valuesOf(const ScrollBarModel& bar)
{
    return {bar.minimum(), bar.maximum(), bar.position(), bar.pageRatio()};
}

gfx::Rect rectOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

void ScrollBarInput::layout(ScrollBarModel& bar, bool raisedBorder)
{
    const render::ScrollBarValues values = valuesOf(bar);
    m_parts = render::scrollBarParts(rectOf(bar.rect()), m_vertical, raisedBorder, values);
    if (!dragging()) {
        m_storedThumb = m_parts.thumb;
        m_thumbShown = m_parts.thumb;
        return;
    }
    // Movement is measured from the press, not from the last frame, which is why m_storedThumb
    // stays frozen during a drag. With a stored top of 40, a press at y 50 and the mouse at 65,
    // the edge is 55 before clamping. Widening first keeps the subtraction from overflowing LONG.
    const int64_t moved = m_vertical ? int64_t(m_mouse.y) - m_press.y : int64_t(m_mouse.x) - m_press.x;
    const int64_t storedEdge = m_vertical ? m_storedThumb.top : m_storedThumb.left;
    const int64_t edge = render::clampThumbEdge(m_parts, storedEdge + moved);
    m_thumbShown = render::thumbAt(m_parts, edge);
    // A thumb back where it was pressed keeps the position it had: mapping
    // its pixel back would round the position to the thumb's pixel grid, and
    // a click on the thumb would scroll.
    if (edge != storedEdge)
        bar.setPosition(render::positionAtThumbEdge(m_parts, values, edge));
    else
        bar.setPosition(m_pressPosition);
}

bool ScrollBarInput::mouseDown(ScrollBarModel& bar, IAScrollBarOptions* options, POINT point)
{
    if (!rectOf(bar.rect()).contains(point.x, point.y))
        return false;
    m_press = point;
    m_mouse = point;
    // A point inside the bar but on none of the parts below keeps this hold, which neither drags
    // nor repeats.
    m_hold = ScrollBarHold::bar;
    const render::ScrollTrack track = render::trackAround(m_parts, m_storedThumb);
    if (m_parts.firstArrow.contains(point.x, point.y)) {
        m_hold = ScrollBarHold::firstArrow;
        bar.stepSmall(-1, options);
    } else if (m_parts.secondArrow.contains(point.x, point.y)) {
        m_hold = ScrollBarHold::secondArrow;
        bar.stepSmall(+1, options);
    } else if (m_storedThumb.contains(point.x, point.y)) {
        m_hold = ScrollBarHold::thumb;
        // Kept for layout(), which restores exactly this position when the thumb returns to its
        // pressed edge.
        m_pressPosition = bar.position();
    } else if (track.before.contains(point.x, point.y)) {
        m_hold = ScrollBarHold::trackBefore;
        bar.stepLarge(-1, options);
    } else if (track.after.contains(point.x, point.y)) {
        m_hold = ScrollBarHold::trackAfter;
        bar.stepLarge(+1, options);
    }
    return true;
}

bool ScrollBarInput::mouseMove(const ScrollBarModel& bar, POINT point)
{
    m_mouse = point;
    return dragging() || rectOf(bar.rect()).contains(point.x, point.y);
}

bool ScrollBarInput::mouseUp()
{
    const bool held = m_hold != ScrollBarHold::none;
    m_hold = ScrollBarHold::none;
    return held;
}

bool ScrollBarInput::repeats() const
{
    return m_hold == ScrollBarHold::firstArrow || m_hold == ScrollBarHold::secondArrow ||
           m_hold == ScrollBarHold::trackBefore || m_hold == ScrollBarHold::trackAfter;
}

bool ScrollBarInput::repeatStep(ScrollBarModel& bar, IAScrollBarOptions* options)
{
    // Split by the thumb of the last layout, so the step before must have been laid out for the
    // test below to notice that the thumb has arrived.
    const render::ScrollTrack track = render::trackAround(m_parts, m_storedThumb);
    switch (m_hold) {
    case ScrollBarHold::firstArrow:
        bar.stepSmall(-1, options);
        return true;
    case ScrollBarHold::secondArrow:
        bar.stepSmall(+1, options);
        return true;
    case ScrollBarHold::trackBefore:
        if (!track.before.contains(m_mouse.x, m_mouse.y))
            return false;  // the thumb has reached the mouse
        bar.stepLarge(-1, options);
        return true;
    case ScrollBarHold::trackAfter:
        if (!track.after.contains(m_mouse.x, m_mouse.y))
            return false;
        bar.stepLarge(+1, options);
        return true;
    default:
        return false;
    }
}

// The mouse points and the press position may stay, because mouseDown() writes them again before a
// drag reads them.
void ScrollBarInput::reset()
{
    m_hold = ScrollBarHold::none;
    m_parts = {};
    m_thumbShown = {};
    m_storedThumb = {};
}

}  // namespace nuv::control
