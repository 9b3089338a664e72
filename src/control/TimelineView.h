// The view of the timeline: the range MinPos ... MaxPos, the part of it in
// view, the frame rate the time conversions use, FullZoom, the vertical
// scroll offset of the lines and the state of the two scroll bars.
//
// The rules are ViewGeometry's; this part keeps the values they apply to,
// keeps the horizontal bar in step with the view and raises
// ViewRangeChange.  What depends on the window's layout (the width of the
// time axis) it asks of its ViewHost; the mappings take the time axis of
// the line body they map in.
#pragma once

#include "control/ScrollBarModel.h"
#include "geometry/ViewGeometry.h"

#include <nuv/TimeLinesInterfaces.h>

#include <cstdint>

namespace nuv::events {
class EventSender;
}
namespace nuv::persistence {
struct ControlDocumentValues;
}

namespace nuv::control {

// What the view asks of the control it belongs to.
class ViewHost {
public:
    // Width of the time axis in the window now.
    virtual LONG timeAxisWidth() const = 0;
    // The view moved: the lines in view are drawn again.
    virtual void viewMoved() = 0;

protected:
    ~ViewHost() = default;
};

class TimelineView {
public:
    TimelineView(ViewHost& host, events::EventSender& events) : m_host(host), m_events(events) {}
    TimelineView(const TimelineView&) = delete;
    TimelineView& operator=(const TimelineView&) = delete;

    // ---- the values ----
    geometry::ViewRange range() const { return {m_minPos, m_maxPos, m_startView, m_endView}; }
    LONG minPos() const { return m_minPos; }
    LONG maxPos() const { return m_maxPos; }
    LONG startView() const { return m_startView; }
    LONG endView() const { return m_endView; }
    double recalcFramerate() const { return m_recalcFramerate; }
    // Stored as given: the caller applies the rate's bounds.
    void storeRecalcFramerate(double rate) { m_recalcFramerate = rate; }
    VARIANT_BOOL fullZoom() const { return m_fullZoom; }
    // Takes effect at the next view change.
    void storeFullZoom(VARIANT_BOOL value) { m_fullZoom = value; }
    // Pixels the non-fixed lines are scrolled up.
    LONG verticalScrollOffset() const { return m_verticalScrollOffset; }
    void storeVerticalScrollOffset(LONG offset) { m_verticalScrollOffset = offset; }

    // The values a document stores (chamfer and envelope are not the view's).
    void readDocumentValues(persistence::ControlDocumentValues& values) const;
    void storeDocumentValues(const persistence::ControlDocumentValues& values);

    // ---- the scroll bars ----
    ScrollBarModel& hScrollBar() { return m_hScrollBar; }
    ScrollBarModel& vScrollBar() { return m_vScrollBar; }
    const ScrollBarModel& hScrollBar() const { return m_hScrollBar; }
    const ScrollBarModel& vScrollBar() const { return m_vScrollBar; }

    // ---- position and pixel ----
    LONG posToX(const geometry::TimeAxis& axis, LONG pos, bool clamp) const
    {
        return geometry::posToX(axis, range(), pos, clamp);
    }
    LONG xToPos(const geometry::TimeAxis& axis, LONG x, bool clamp) const
    {
        return geometry::xToPos(axis, range(), x, clamp);
    }
    LONG posLenToPixels(const geometry::TimeAxis& axis, LONG length) const
    {
        return geometry::posLenToPixels(axis, range(), length);
    }
    LONG frameToTime(LONG frame) const { return geometry::frameToTime(frame, m_recalcFramerate); }
    LONG timeToFrame(LONG msec) const { return geometry::timeToFrame(msec, m_recalcFramerate); }

    // ---- changes ----
    // SetViewRange over 64-bit requests (zoom and paging compute past 32
    // bits): the view rules apply, the horizontal bar follows, the host
    // hears of the move and ViewRangeChange fires, whether or not the view
    // changed.
    void setView(int64_t start, int64_t end);
    // The MinPos rule: a value not below MaxPos is ignored (false);
    // otherwise the view becomes the whole range.
    bool setMinPos(LONG value);
    // The MaxPos rule: a value not above MinPos is ignored (false);
    // otherwise the range grows or shrinks; the view stays (the next
    // SetViewRange brings it back into range).
    bool setMaxPos(LONG value);
    // MaxPos rises to pos when pos is beyond it, without further effects.
    void raiseMaxPos(LONG pos);
    // Resets the horizontal bar's range and page from the view, when the bar exists.
    void resetHScrollRange();
    enum class ZoomMode { in, out, full };
    // The view a zoom asks for; zooming in goes to the scale's selection.
    geometry::ViewRequest zoomTarget(ZoomMode mode, IAScale& scale) const;
    // The move cursor's paging: when pos has passed EndView the view moves on
    // by a page (through setView); true when it did.
    bool pageForMoveCursor(LONG pos);
    // The frame's use of the horizontal bar: range from the view, then the
    // view moved to the bar's position; ViewRangeChange when it changed.
    // True when the view changed.
    bool applyHScrollPosition();
    // Scrolls the vertical bar so that a line whose top lies lineTop pixels
    // into the lines region (of regionHeight) is wholly in it, moving as
    // little as possible; the offset follows.  Nothing without a vertical
    // bar; true when the position changed.
    bool scrollIntoView(int64_t lineTop, int64_t lineHeight, int64_t regionHeight);

private:
    ViewHost& m_host;
    events::EventSender& m_events;
    LONG m_minPos = 0;
    LONG m_maxPos = 1000000;
    LONG m_startView = 0;
    LONG m_endView = 1000000;
    double m_recalcFramerate = 48000.0;  // never below 0.01
    VARIANT_BOOL m_fullZoom = VARIANT_FALSE;
    LONG m_verticalScrollOffset = 0;
    ScrollBarModel m_hScrollBar{false};
    ScrollBarModel m_vScrollBar{true};
};

}  // namespace nuv::control
