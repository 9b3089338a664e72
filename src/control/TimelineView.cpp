/*
 * Holds the range, the view and the scroll state, and changes them through the geometry functions.
 * A view change is stored first, then reported to the host through viewMoved, and only then, where
 * an event is due, announced by ViewRangeChange, so handlers meet finished state. Nothing here
 * repaints; the bool results tell the caller whether there is something to follow up. After
 * setMinPos or setMaxPos the caller also has to call resetHScrollRange, since neither touches the
 * bar.
 */
#include "control/TimelineView.h"

#include "events/EventSender.h"
#include "persistence/ControlDocumentAccess.h"

namespace nuv::control {

namespace g = geometry;

// Fills only the fields kept here; the others in values stay as the caller set them.
void TimelineView::readDocumentValues(persistence::ControlDocumentValues& values) const
{
    values.startView = m_startView;
    values.endView = m_endView;
    values.maxPos = m_maxPos;
    values.minPos = m_minPos;
    values.recalcFramerate = m_recalcFramerate;
    values.fullZoom = m_fullZoom;
}

// Stores the values unchecked and tells neither the bar nor the host.
void TimelineView::storeDocumentValues(const persistence::ControlDocumentValues& values)
{
    m_startView = values.startView;
    m_endView = values.endView;
    m_maxPos = values.maxPos;
    m_minPos = values.minPos;
    m_recalcFramerate = values.recalcFramerate;
    m_fullZoom = values.fullZoom;
}

void TimelineView::resetHScrollRange()
{
    if (m_hScrollBar.exists())
        m_hScrollBar.setRange(g::hScrollRange(range()));
}

void TimelineView::setView(int64_t start, int64_t end)
{
    const double span = g::minimumSpan(m_fullZoom != VARIANT_FALSE, m_host.timeAxisWidth(), m_recalcFramerate);
    const g::ViewRange view = g::applyViewRange(range(), {start, end}, span);
    m_startView = view.startView;
    m_endView = view.endView;
    if (m_hScrollBar.exists()) {
        m_hScrollBar.setRange(g::hScrollRange(view));
        m_hScrollBar.setPosition(g::hScrollPosition(view));
    }
    m_host.viewMoved();
    // Fired whether or not the view changed; the caller (or the host's handler) repaints.
    m_events.fireViewRangeChange();
}

bool TimelineView::setMinPos(LONG value)
{
    if (value >= m_maxPos)
        return false;
    m_minPos = value;
    // A new minimum opens the view to the whole range.
    m_endView = m_maxPos;
    m_startView = m_minPos;
    m_host.viewMoved();
    return true;
}

bool TimelineView::setMaxPos(LONG value)
{
    if (value <= m_minPos)
        return false;
    // The view is left alone, so it may reach past the new end: with a view of 0 to 1000, a
    // maximum of 500 keeps the view's end at 1000 until the view is next set.
    m_maxPos = value;
    return true;
}

void TimelineView::raiseMaxPos(LONG pos)
{
    if (pos <= m_maxPos)
        return;
    m_maxPos = pos;
    resetHScrollRange();
}

// Only computes the target; the caller passes it to setView.
g::ViewRequest TimelineView::zoomTarget(ZoomMode mode, IAScale& scale) const
{
    const g::ViewRange view = range();
    switch (mode) {
    case ZoomMode::in: {
        LONG start = 0;
        LONG end = 0;
        scale.get_StartSelect(&start);
        scale.get_EndSelect(&end);
        return g::zoomInTarget(view, start, end);
    }
    case ZoomMode::out:
        return g::zoomOutTarget(view);
    case ZoomMode::full:
        break;
    }
    return g::zoomFullTarget(view);
}

bool TimelineView::pageForMoveCursor(LONG pos)
{
    const auto page = g::moveCursorPage(range(), pos);
    if (!page)
        return false;
    setView(page->start, page->end);
    return true;
}

bool TimelineView::applyHScrollPosition()
{
    if (!m_hScrollBar.exists())
        return false;
    const g::ViewRange view = range();
    m_hScrollBar.setRange(g::hScrollRange(view));
    const g::ViewRange moved = g::viewAtHScrollPosition(view, m_hScrollBar.position());
    // Unlike setView, an unchanged view fires no event.
    if (moved.startView == view.startView && moved.endView == view.endView)
        return false;
    m_startView = moved.startView;
    m_endView = moved.endView;
    m_host.viewMoved();
    m_events.fireViewRangeChange();
    return true;
}

// lineTop counts from the top of the lines region, not of the window.
bool TimelineView::scrollIntoView(int64_t lineTop, int64_t lineHeight, int64_t regionHeight)
{
    if (!m_vScrollBar.exists())
        return false;
    const int64_t before = m_vScrollBar.position();
    const int64_t wanted = g::scrollIntoView(before, lineTop, lineHeight, regionHeight);
    if (wanted == before)
        return false;
    m_vScrollBar.setPosition(wanted);
    const int64_t after = m_vScrollBar.position();
    m_verticalScrollOffset = g::saturate(after);
    return after != before;
}

}  // namespace nuv::control
