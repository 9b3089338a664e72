// The frame geometry the cursor and marker layers are drawn in: the frame
// rectangle after the outer inset (l, t, r, b), the scale height S, the
// horizontal bar height H, the lines' right edge R and the time axis over
// (l, R).  Positions map to columns without clamping; a column is visible
// when x0 - 1 < x < R, x0 being the axis' first pixel.
#pragma once

#include "geometry/ViewGeometry.h"
#include "platform/gfx/Geometry.h"

#include <nuv/TimeLinesInterfaces.h>

#include <cstdint>
#include <limits>

namespace nuv::render {

struct CursorFrame {
    // No vertical lines (CursorType scsNone): every line's bottom is above its top.
    static constexpr int kNoLines = std::numeric_limits<int>::min();

    gfx::Rect area;
    int scaleHeight = 0;
    int hScrollHeight = 0;
    int linesRight = 0;
    geometry::TimeAxis axis;
    geometry::ViewRange view;
    // Lower end of every vertical cursor and marker line, or kNoLines.
    int cursorBottom = kNoLines;
    CursorStyle style = csDot;

    int64_t x0() const { return axis.x0(); }
    LONG xOf(LONG pos) const { return geometry::posToX(axis, view, pos, false); }
    bool visible(int64_t x) const { return x0() - 1 < x && x < linesRight; }
};

}  // namespace nuv::render
