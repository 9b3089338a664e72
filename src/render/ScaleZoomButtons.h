// The three zoom buttons in the corner cell above the line headers: where
// they go and how they look.
#pragma once

#include "platform/gfx/Canvas.h"
#include "render/Primitives.h"
#include "render/ScaleZoomGlyphs.h"

#include <array>

namespace nuv::render {

inline constexpr int kZoomButtonCount = 3;  // zoom in, zoom out, zoom full, in this order

// The buttons of a scale band at scaleRect whose time axis starts at
// bodyLeft: with w3 = (bodyLeft - left) / 3, zoom in (left, top, w3,
// bottom), zoom out (w3, top, 2 w3, bottom), zoom full (2 w3, top,
// bodyLeft - 1, bottom).  w3 is a width used as an x, as the layout has
// always placed them: with a one-pixel outer frame the first button is one
// pixel narrower.
std::array<gfx::Rect, kZoomButtonCount> placeZoomButtons(const gfx::Rect& scaleRect, int bodyLeft);

struct ZoomButtonLook {
    BorderStyle controlBorderStyle = bsLowered;
    gfx::Argb face = 0;                  // the scale's BackColor
    gfx::Argb controlBorderColour = 0;   // the control's BorderColor
    gfx::Argb buttonShadow = 0;          // system colour 16
    BoxEdges edges;
};

// One button: a bsSingle box when the control's BorderStyle is bsSingle or
// the button is pressed, else raised (framed in the button shadow colour);
// the glyph centred, one pixel right and down while pressed, combined as
// mask OR then glyph AND.
void drawZoomButton(gfx::Canvas& canvas, const gfx::Rect& rect, ZoomGlyph glyph, bool pressed,
                    const ZoomButtonLook& look);

}  // namespace nuv::render
