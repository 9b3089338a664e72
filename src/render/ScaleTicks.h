// Where the scale puts its ticks and labels: a minor tick every `step`
// positions (about one per 5 pixels of the time axis) and a label at every
// M-th tick, M a multiple of 10 chosen so that labels stay 1.1 sample-label
// widths apart.  Pure arithmetic over the view and the band.
#pragma once

#include "geometry/ViewGeometry.h"

#include <cstdint>
#include <vector>

namespace nuv::render {

struct ScaleTick {
    int x = 0;              // the tick's first (dark) column
    int64_t position = 0;   // k * step
    bool major = false;     // k is a multiple of labelInterval: long tick with a label
};

struct ScaleTickPlan {
    int64_t step = 0;           // positions per minor tick; 0 when there is no room for ticks
    int64_t labelInterval = 0;  // M, in minor steps
    std::vector<ScaleTick> ticks;
};

// The ticks of a band spanning axis.left ... axis.right (the scale rectangle's
// L and R, with the control's header width and body inset).  With x0 the
// body left and W = R - x0 - 2: n = W / 5, step = view length / n (at least
// 1), no ticks when n < 1.  A tick at p lies at x0 + MulDiv(p - StartView, W,
// view length); ticks left of x0 - 1 or at R and beyond are left out.  The
// label interval follows from D, the pixel length of 10 steps, and the
// sample label's width: 10 while D > 1.1 width, else 10 * trunc(1.1 width / D + 1).
ScaleTickPlan planScaleTicks(const geometry::TimeAxis& axis, const geometry::ViewRange& view,
                             int sampleLabelWidth);

}  // namespace nuv::render
