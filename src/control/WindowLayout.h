// The window's layout as the view, the frame and the gestures read it: the
// client size, the layout rectangle inside the outer frame, the scale band,
// the horizontal bar's height, the lines region, the width of the time axis
// and the stack of line heights with the lines in view.
//
// Pure reads of the window, the control's layout properties (through a
// LayoutSource), the lines and the view; the rules are ViewGeometry's.  The
// layout is the view's ViewHost: when the view moves, the lines in view are
// marked for drawing.
#pragma once

#include "control/TimelineView.h"
#include "geometry/ViewGeometry.h"

#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <atomic>
#include <vector>

namespace nuv::control {

class LineCollection;

// The control's values the layout reads.
class LayoutSource {
public:
    virtual WindowSite* site() const = 0;
    virtual LONG headerLen() const = 0;
    virtual BorderStyle borderStyle() const = 0;
    virtual SHORT fixedLines() const = 0;
    // ScrollVisible: the horizontal bar is kept while it is not needed.
    virtual bool scrollBarsKept() const = 0;
    virtual IAScale* scaleObject() const = 0;
    virtual IAScrollBarOptions* scrollBarOptions(bool vertical) const = 0;

protected:
    ~LayoutSource() = default;
};

class WindowLayout final : public ViewHost {
public:
    WindowLayout(const LayoutSource& source, const LineCollection& lines, const TimelineView& view)
        : m_source(source), m_lines(lines), m_view(view)
    {
    }
    WindowLayout(const WindowLayout&) = delete;
    WindowLayout& operator=(const WindowLayout&) = delete;

    // Client size of the window; without one, the size last read from a
    // site here (0 x 0 before any), so the mappings keep working unattached.
    SIZE clientSize() const;
    // The client rectangle less the one-pixel outer frame (none with bsNone):
    // the rectangle the frame lays its regions out in.
    RECT layoutRect() const;
    // Height S of the scale band: the scale's height when it exists and is Visible, else 0.
    LONG scaleBandHeight() const;
    // Height H of the horizontal scroll bar under the current options and view.
    LONG hScrollHeight() const;
    // The lines region: (l, t + S, R, b - H) of the layout rectangle.
    RECT linesRegion() const;
    // The lines' heights (filled into heights) with FixedLines and the vertical offset.
    geometry::LineStack lineStack(std::vector<LONG>& heights) const;
    geometry::LineRange visibleLineRange() const;
    // Marks the lines in view for drawing.
    void markVisibleLinesDirty() const;

    // ---- ViewHost ----
    LONG timeAxisWidth() const override;
    void viewMoved() override { markVisibleLinesDirty(); }

private:
    const LayoutSource& m_source;
    const LineCollection& m_lines;
    const TimelineView& m_view;
    // The client size clientSize() last read from a site.
    mutable std::atomic<LONG> m_knownClientWidth{0};
    mutable std::atomic<LONG> m_knownClientHeight{0};
};

}  // namespace nuv::control
