// The control's Caption: its lines centred horizontally over the whole
// control and vertically in the frame rectangle, on an opaque background.
// Drawn under every later layer, so it shows only where they leave the
// background visible.
#pragma once

#include "platform/gfx/Canvas.h"

#include <string_view>

namespace nuv::render {

// rect is the frame rectangle inside the outer frame; the text breaks only
// at line breaks and is clipped to its centred box.
void drawControlCaption(gfx::Canvas& canvas, const gfx::Rect& rect, std::u16string_view caption,
                        gfx::Argb textColour, gfx::Argb backColour);

}  // namespace nuv::render
