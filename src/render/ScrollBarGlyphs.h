// The scroll bars' arrow glyphs: black arrows on white, 4 x 7 pixels for the
// horizontal bar (left, right) and 7 x 4 for the vertical bar (up, down).
// ANDed onto the arrow button's face.
#pragma once

#include "platform/gfx/Surface.h"

namespace nuv::render {

enum class ArrowGlyph { left, right, up, down };

const gfx::Surface& arrowGlyph(ArrowGlyph which);

}  // namespace nuv::render
