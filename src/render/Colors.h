// Colours as the drawing code uses them: OLE_COLOR values resolved at the
// moment of drawing, so system colours follow the host's scheme.
#pragma once

#include "platform/com/ColorArgb.h"
#include "platform/gfx/Geometry.h"

namespace nuv::render {

// Opaque 0xAARRGGBB from a resolved colour, and from an OLE_COLOR (a value
// that does not resolve, such as a bad system index, draws black).
using com::argbFromColorRef;
using com::argbFromOleColor;

// The red, green and blue channels of an opaque colour.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
};
constexpr Rgb rgbOf(gfx::Argb colour)
{
    return {int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF)};
}
constexpr gfx::Argb argbOf(int red, int green, int blue)
{
    return 0xFF000000u | (uint32_t(red & 0xFF) << 16) | (uint32_t(green & 0xFF) << 8) | uint32_t(blue & 0xFF);
}

}  // namespace nuv::render
