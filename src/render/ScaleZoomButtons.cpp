/*
 * Splits the corner cell into three side-by-side buttons and draws a button as a box with a glyph
 * combined onto its face. Placement and drawing share no state.
 */
#include "render/ScaleZoomButtons.h"

namespace nuv::render {

std::array<gfx::Rect, kZoomButtonCount> placeZoomButtons(const gfx::Rect& scaleRect, int bodyLeft)
{
    // Integer division drops the remainder, which widens the last button: left 0 and bodyLeft 101
    // give a third of 33 and buttons at 0-33, 33-66 and 66-100.
    const int third = (bodyLeft - scaleRect.left) / 3;
    return {gfx::Rect{scaleRect.left, scaleRect.top, third, scaleRect.bottom},
            gfx::Rect{third, scaleRect.top, 2 * third, scaleRect.bottom},
            gfx::Rect{2 * third, scaleRect.top, bodyLeft - 1, scaleRect.bottom}};
}

void drawZoomButton(gfx::Canvas& canvas, const gfx::Rect& rect, ZoomGlyph glyph, bool pressed,
                    const ZoomButtonLook& look)
{
    const BorderStyle unpressed = look.controlBorderStyle == bsSingle ? bsSingle : bsRaised;
    const gfx::Argb frame = unpressed == bsRaised ? look.buttonShadow : look.controlBorderColour;
    drawBox(canvas, rect, pressed ? bsSingle : unpressed, frame, look.face, look.edges);

    const int shift = pressed ? 1 : 0;
    const int x = (rect.left + rect.right - kZoomGlyphSize) / 2 + shift;
    const int y = (rect.top + rect.bottom - kZoomGlyphSize) / 2 + shift;
    const gfx::Rect whole{0, 0, kZoomGlyphSize, kZoomGlyphSize};
    // The glyph stays inside its button.
    const gfx::Rect savedClip = canvas.clip();
    canvas.setClip(savedClip.intersected(rect));
    // The OR must come first: the mask is white over the whole magnifier, so applied last it would
    // wipe out the glyph's black marks.
    canvas.combine(zoomGlyphMask(), whole, x, y, gfx::RasterOp::bitOr);
    canvas.combine(zoomGlyph(glyph), whole, x, y, gfx::RasterOp::bitAnd);
    canvas.setClip(savedClip);
}

}  // namespace nuv::render
