/*
 * Turns boxes, surrounds, gradients and cursor lines into plain fills on the canvas, with right
 * and bottom edges exclusive. The gradient and the dashed line start from the clip to save work,
 * yet keep their colours and dashes anchored at the shape's own edge. cursorLineEnd repeats the
 * dash arithmetic of drawCursorLine without drawing, so the two must change together.
 */
#include "render/Primitives.h"

#include "render/Colors.h"

#include <algorithm>
#include <cmath>

namespace nuv::render {

void drawBox(gfx::Canvas& canvas, const gfx::Rect& rect, BorderStyle style, gfx::Argb frameColour,
             std::optional<gfx::Argb> fill, const BoxEdges& edges)
{
    const auto [l, t, r, b] = rect;
    gfx::Argb leadColour = 0;   // left and top
    gfx::Argb trailColour = 0;  // right and bottom
    switch (style) {
    case bsSingle:
        leadColour = trailColour = frameColour;
        break;
    case bsLowered:
        leadColour = edges.shadow;
        trailColour = edges.highlight;
        break;
    case bsRaised:
        leadColour = edges.highlight;
        trailColour = edges.shadow;
        break;
    default:
        if (fill)
            canvas.fillRect(rect, *fill);
        return;
    }
    if (fill)
        canvas.fillRect({l + 1, t + 1, r - 1, b - 1}, *fill);
    canvas.fillRect({l, t, l + 1, b}, leadColour);
    canvas.fillRect({l, t, r, t + 1}, leadColour);
    // The trailing edges come after the leading ones and repaint the top-right corner; the bottom
    // row also takes the bottom-left one. Only the top-left corner keeps leadColour.
    canvas.fillRect({r - 1, t, r, b}, trailColour);
    canvas.fillRect({l, b - 1, r - 1, b}, trailColour);
}

void fillAround(gfx::Canvas& canvas, const gfx::Rect& rect, const gfx::Rect& hole, gfx::Argb colour)
{
    // Cutting the hole to rect first keeps the four strips inside rect. They don't overlap: the
    // side strips span only the hole's rows.
    const gfx::Rect inner = rect.intersected(hole);
    if (inner.empty()) {
        canvas.fillRect(rect, colour);
        return;
    }
    canvas.fillRect({rect.left, rect.top, rect.right, inner.top}, colour);
    canvas.fillRect({rect.left, inner.bottom, rect.right, rect.bottom}, colour);
    canvas.fillRect({rect.left, inner.top, inner.left, inner.bottom}, colour);
    canvas.fillRect({inner.right, inner.top, rect.right, inner.bottom}, colour);
}

void drawGradientColumns(gfx::Canvas& canvas, const gfx::Rect& rect, gfx::Argb colour1, gfx::Argb colour2,
                         int64_t from, int64_t to)
{
    if (rect.right == rect.left)
        return;
    const Rgb start = rgbOf(colour1);
    const Rgb end = rgbOf(colour2);
    // Dividing by the column count stops the last column one step short of colour2: red 0 to 200
    // over 100 columns ends at 198.
    const double columns = double(rect.right) - rect.left;
    const double stepRed = (end.red - start.red) / columns;
    const double stepGreen = (end.green - start.green) / columns;
    const double stepBlue = (end.blue - start.blue) / columns;
    // Only the columns inside the clip and (from, to) are drawn; the running
    // value of the first of them is computed directly, as the loop from the
    // left would have accumulated it.
    const int64_t first = std::max<int64_t>({rect.left, from + 1, canvas.clip().left});
    const int64_t last = std::min<int64_t>({rect.right, to, canvas.clip().right});
    double red = start.red, green = start.green, blue = start.blue;
    const int64_t skipped = first - rect.left;
    // Repeated addition gives the same rounding as a full draw, so a partial redraw matches its
    // neighbours. Beyond 1048576 skipped columns one multiplication replaces the loop to bound the
    // time.
    if (skipped > (int64_t(1) << 20)) {
        red += stepRed * double(skipped);
        green += stepGreen * double(skipped);
        blue += stepBlue * double(skipped);
    } else {
        for (int64_t x = rect.left; x < first; ++x) {
            red += stepRed;
            green += stepGreen;
            blue += stepBlue;
        }
    }
    for (int64_t x = first; x < last; ++x) {
        canvas.fillColumn(int(x), rect.top, rect.bottom, argbOf(int(red), int(green), int(blue)));
        red += stepRed;
        green += stepGreen;
        blue += stepBlue;
    }
}

void drawCursorLine(gfx::Canvas& canvas, int x, int top, int bottom, gfx::Argb colour, CursorStyle style)
{
    if (bottom <= top)
        return;
    const int64_t dash = style;
    if (dash < 1) {
        canvas.fillColumn(x, top, bottom, colour);
        return;
    }
    // Dashes above the clip are skipped whole; the pattern stays anchored at top.
    const int64_t period = 2 * dash;
    int64_t y = top;
    const int64_t clipTop = canvas.clip().top;
    // Only whole periods are skipped. With top 0, dash 3 and a clip top of 20, y becomes 20 / 6 *
    // 6 = 18, the dash that crosses the clip edge; starting at 20 would shift the pattern.
    if (clipTop > y)
        y += (clipTop - y) / period * period;
    const int64_t end = std::min<int64_t>(bottom, canvas.clip().bottom);
    for (; y < end; y += period)
        canvas.fillColumn(x, int(y), int(std::min<int64_t>(y + dash, INT32_MAX)), colour);
}

int cursorLineEnd(int top, int bottom, CursorStyle style)
{
    if (bottom <= top)
        return top;
    const int64_t dash = style;
    if (dash < 1)
        return bottom;
    const int64_t period = 2 * dash;
    // The last dash starts above bottom but is drawn in full, so it can reach past it: top 0,
    // bottom 20 and dash 3 give a start of 18 and an end of 21. With bottom 17 it ends at 15, and
    // bottom is returned.
    const int64_t lastDash = top + (int64_t(bottom) - 1 - top) / period * period;
    return int(std::max<int64_t>(bottom, std::min<int64_t>(lastDash + dash, INT32_MAX)));
}

}  // namespace nuv::render
