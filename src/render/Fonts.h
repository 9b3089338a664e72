// The fonts the frame draws with, as drawing-layer font descriptions: a logical
// font read from a font handle, and the control's fixed fonts.
#pragma once

#include "platform/gfx/FontDescription.h"

#include <nuv/ComInterfaces.h>

namespace nuv::render {

// Pixels per logical inch of every surface the control draws on.
inline constexpr int kPixelsPerInch = 96;

// The font a logical font describes.  A negative height is the character
// height in pixels; a positive one the cell height (the character height is
// about 6/7 of it for the faces in use); 0 asks for the default height.
gfx::FontDescription fontSpecOf(const LOGFONTW& logFont);
// The font behind a handle; the default caption font when the handle is
// missing or unknown.
gfx::FontDescription fontSpecOf(HFONT font);

// "Small Fonts" of 7 points: the default caption font.
gfx::FontDescription defaultCaptionFont();
// "MS Sans Serif" of 8 points: the control's Caption.
gfx::FontDescription controlCaptionFont();
// "Tahoma" of 9 points: the import percentage.
gfx::FontDescription progressFont();

}  // namespace nuv::render
