/*
 * Draws a scroll bar back to front: trough, arrow buttons, thumb, then the black fill of a held
 * track part. scrollBarLook reduces the control's border style and colours to a ScrollBarLook;
 * drawScrollBar combines that with ready-made ScrollBarParts and a ScrollBarHold, and gets the
 * split of the track from trackAround.
 */
#include "render/ScrollBarDrawer.h"

#include "render/Colors.h"
#include "render/ScrollBarGlyphs.h"

#include <algorithm>

namespace nuv::render {
namespace {

constexpr gfx::Argb kBlack = 0xFF000000u;

gfx::Argb lightened(gfx::Argb colour, int amount)
{
    // Each channel stops at 255 so that it cannot spill out of its byte: 250 plus 15 gives 255,
    // not 265.
    const Rgb rgb = rgbOf(colour);
    return argbOf(std::min(rgb.red + amount, 255), std::min(rgb.green + amount, 255), std::min(rgb.blue + amount, 255));
}

void drawArrow(gfx::Canvas& canvas, const gfx::Rect& rect, ArrowGlyph glyph, bool pressed, const ScrollBarLook& look)
{
    drawBox(canvas, rect, pressed ? bsSingle : look.buttonStyle, look.frame, look.face, look.edges);
    const gfx::Surface& image = arrowGlyph(glyph);
    const int shift = pressed ? 1 : 0;
    const int x = (rect.left + rect.right - image.width()) / 2 + shift;
    const int y = (rect.top + rect.bottom - image.height()) / 2 + shift;
    // The glyph stays on its button, even on a bar too thin for it.
    const gfx::Rect savedClip = canvas.clip();
    canvas.setClip(savedClip.intersected(rect));
    // ANDing with white leaves the face as it is and ANDing with black draws the arrow, so no mask
    // is needed.
    canvas.combine(image, image.bounds(), x, y, gfx::RasterOp::bitAnd);
    canvas.setClip(savedClip);
}

}  // namespace

ScrollBarLook scrollBarLook(BorderStyle controlBorderStyle, gfx::Argb face, gfx::Argb controlBorderColour,
                            gfx::Argb buttonShadow, const BoxEdges& edges)
{
    ScrollBarLook look;
    look.face = face;
    look.trough = lightened(face, 15);
    look.buttonStyle = controlBorderStyle == bsSingle ? bsSingle : bsRaised;
    look.frame = look.buttonStyle == bsRaised ? buttonShadow : controlBorderColour;
    look.raisedBorder = controlBorderStyle == bsRaised;
    look.edges = edges;
    return look;
}

void drawScrollBar(gfx::Canvas& canvas, const ScrollBarParts& parts, const ScrollBarLook& look, ScrollBarHold hold,
                   const gfx::Rect& thumbShown, const gfx::Rect& storedThumb)
{
    drawBox(canvas, parts.bar, look.raisedBorder ? bsLowered : bsNone, 0, look.trough, look.edges);
    drawArrow(canvas, parts.firstArrow, parts.vertical ? ArrowGlyph::up : ArrowGlyph::left,
              hold == ScrollBarHold::firstArrow, look);
    drawArrow(canvas, parts.secondArrow, parts.vertical ? ArrowGlyph::down : ArrowGlyph::right,
              hold == ScrollBarHold::secondArrow, look);
    // A thumb length of 0 means the track has no room, so no box is drawn.
    if (parts.thumbLength > 0)
        drawBox(canvas, thumbShown, hold == ScrollBarHold::thumb ? bsSingle : look.buttonStyle, look.frame, look.face,
                look.edges);
    // The split follows storedThumb, not thumbShown, so moving the drawn thumb does not shift the
    // track parts.
    const ScrollTrack track = trackAround(parts, storedThumb);
    if (hold == ScrollBarHold::trackBefore)
        canvas.fillRect(track.before, kBlack);
    else if (hold == ScrollBarHold::trackAfter)
        canvas.fillRect(track.after, kBlack);
}

}  // namespace nuv::render
