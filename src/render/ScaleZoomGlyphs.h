// The zoom buttons' glyphs, 20 x 20: a magnifier with a plus (zoom in), a
// minus (zoom out) or a small frame (zoom full), black on white, and the
// shared mask, the magnifier's shape in white on black.  A button ORs the
// mask onto its face and then ANDs the glyph, so the magnifier shows white
// with its black marks and the face stays around it.
#pragma once

#include "platform/gfx/Surface.h"

namespace nuv::render {

inline constexpr int kZoomGlyphSize = 20;

enum class ZoomGlyph { zoomIn = 0, zoomOut = 1, zoomFull = 2 };

const gfx::Surface& zoomGlyph(ZoomGlyph which);
const gfx::Surface& zoomGlyphMask();

}  // namespace nuv::render
