// The small drawing primitives every layer uses: the framed box, the
// column-wise gradient and the vertical cursor line.  Pixel-exact; they
// write through the canvas' fill fast path.
#pragma once

#include "platform/gfx/Canvas.h"

#include <nuv/TimeLinesInterfaces.h>

#include <optional>

namespace nuv::render {

// The two edge colours of lowered and raised boxes (the control's
// HighlightColor and ShadowColor, resolved).
struct BoxEdges {
    gfx::Argb highlight = 0xFFFFFFFFu;
    gfx::Argb shadow = 0xFF808080u;
    bool operator==(const BoxEdges&) const = default;
};

// A box over rect in one of the BorderStyle looks.  Edges are the one-pixel
// rectangles left, top, right and bottom, painted in that order, so the
// top-right and bottom-left corners take the right/bottom colour:
//   bsSingle  all four in frameColour;
//   bsLowered shadow left and top, highlight right and bottom;
//   bsRaised  highlight left and top, shadow right and bottom.
// The fill covers the interior, or the whole rectangle for bsNone.  Styles
// outside the enumeration draw as bsNone.
void drawBox(gfx::Canvas& canvas, const gfx::Rect& rect, BorderStyle style, gfx::Argb frameColour,
             std::optional<gfx::Argb> fill, const BoxEdges& edges);

// Fills rect except where it overlaps hole (at most four rectangles).
void fillAround(gfx::Canvas& canvas, const gfx::Rect& rect, const gfx::Rect& hole, gfx::Argb colour);

// Columns left ... right - 1, each one colour: the channels run from colour1
// by (colour2 - colour1) / (right - left) per column in double precision,
// truncated per column.  Only columns with from < x < to are filled; the
// others still advance the colour, so clipping never shifts the ramp.
void drawGradientColumns(gfx::Canvas& canvas, const gfx::Rect& rect, gfx::Argb colour1, gfx::Argb colour2,
                         int64_t from, int64_t to);

// A vertical line at x from top to bottom: solid for csSolid, otherwise n
// pixels on and n off with n the style's value (csDotDot 1, csDot 2; the
// last dash may reach past bottom by up to n - 1 pixels).  Styles below 1
// draw solid; nothing is drawn when bottom <= top.
void drawCursorLine(gfx::Canvas& canvas, int x, int top, int bottom, gfx::Argb colour, CursorStyle style);
// The row below the last one drawCursorLine paints from top to bottom (its
// last dash may reach past bottom); top when it paints nothing.
int cursorLineEnd(int top, int bottom, CursorStyle style);

}  // namespace nuv::render
