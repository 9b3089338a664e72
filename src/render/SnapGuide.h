// The guide a snapped edge shows: a one-pixel column at the target over the
// lines region (below the scale, above the horizontal bar).
#pragma once

#include "render/CursorFrame.h"

#include "platform/gfx/Canvas.h"

namespace nuv::render {

// The rectangle the guide covers; empty when the column is not visible.
gfx::Rect snapGuideRect(const CursorFrame& frame, LONG position);
void drawSnapGuide(gfx::Canvas& canvas, const CursorFrame& frame, LONG position, gfx::Argb colour);

}  // namespace nuv::render
