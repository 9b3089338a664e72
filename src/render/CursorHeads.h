// The small heads at the top of the cursor and marker lines: the downward
// triangle of markers, point cursors and the end marker, and the two flags of
// a scale range.  All are filled rectangles in one colour, kept within a band
// of columns.
#pragma once

#include "platform/gfx/Canvas.h"

namespace nuv::render {

// For i = 1 ... 4 the rectangle x - 4 + i ... x + 5 - i (exclusive) by
// top ... top + i, its left edge raised to lo and its right edge lowered to
// hi - 1: a triangle 7, 5, 3 and 1 pixels wide on rows top ... top + 3.
void drawCursorHead(gfx::Canvas& canvas, int64_t x, int top, int64_t lo, int64_t hi, gfx::Argb colour);

// The flag at the lower end of a range, pointing right: for i = 1 ... 4 the
// rectangle x ... x + 5 - i by top ... top + i (4, 3, 2, 1 pixels wide).
// Edges are kept within the columns lo ... hi - 2.
void drawRangeStartFlag(gfx::Canvas& canvas, int64_t x, int top, int64_t lo, int64_t hi, gfx::Argb colour);
// The flag at the upper end, pointing left and not covering column x: for
// i = 1 ... 4 the rectangle x - 5 + i ... x by top ... top + i.
void drawRangeEndFlag(gfx::Canvas& canvas, int64_t x, int top, int64_t lo, int64_t hi, gfx::Argb colour);

}  // namespace nuv::render
