// A one-pixel line with smoothed edges (Xiaolin Wu's algorithm), written to
// the pixels directly: the envelope of every clip is drawn with it, and a
// cairo stroke per clip costs far more than the pixels it touches.
#pragma once

#include "platform/gfx/Canvas.h"

namespace nuv::render {

// From (x0, y0) to (x1, y1), pixel centres at integer coordinates, within
// the canvas clip.  Only the part of the segment over the clip's columns
// (or rows, for a steep segment) is walked.
void drawAntialiasedLine(gfx::Canvas& canvas, double x0, double y0, double x1, double y1, gfx::Argb colour);

}  // namespace nuv::render
