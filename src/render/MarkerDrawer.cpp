/*
 * Draws the numbered markers and the end marker. Both take the same path: the frame turns a
 * position into a column, hidden columns are dropped, then the cursor line is drawn and the head
 * last, on top. The numbers share one top, computed once per call.
 */
#include "render/MarkerDrawer.h"

#include "render/Colors.h"
#include "render/CursorHeads.h"
#include "render/Primitives.h"

#include <string>

namespace nuv::render {

// With an area 200 high, a scaleHeight of 30 and an hScrollHeight of 16, mdDown gives 200 - 10 -
// 16 = 174, mdCentre 95 and mdUp 17.
int markerNumberOffset(const CursorFrame& frame, ModeDraw numberPosition)
{
    const int height = frame.area.height();
    switch (numberPosition) {
    case mdDown: return height - 10 - frame.hScrollHeight;
    case mdCentre: return height / 2 - 5;
    default: return frame.scaleHeight - 13;
    }
}

namespace {

std::u16string numberText(size_t i)
{
    const std::string digits = std::to_string(i + 1);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// The 7 has to match the offset drawMarkers passes to drawText, or the rectangle no longer lies
// over the number.
gfx::Rect markerNumberRect(gfx::Canvas& canvas, const gfx::FontDescription& font, LONG x, int numberTop, size_t i)
{
    const gfx::TextSize size = canvas.measureText(font, numberText(i));
    return {int(x) + 7, numberTop, int(x) + 7 + size.width, numberTop + size.height};
}

void drawMarkers(gfx::Canvas& canvas, const CursorFrame& frame, std::span<const LONG> positions,
                 std::span<const OLE_COLOR> colours, const MarkerLook& look)
{
    const auto [l, t, r, b] = frame.area;
    const int numberTop = t + markerNumberOffset(frame, look.numberPosition);
    const size_t count = std::min(positions.size(), colours.size());
    for (size_t i = 0; i < count; ++i) {
        const LONG x = frame.xOf(positions[i]);
        // A hidden marker still uses up its index, so the numbers of the visible ones stay the
        // same while scrolling.
        if (!frame.visible(x))
            continue;
        const gfx::Argb colour = colours[i] == 0 ? look.markerColour : argbFromOleColor(colours[i]);
        drawCursorLine(canvas, x, t + 1, frame.cursorBottom, colour, frame.style);
        canvas.drawText(look.font, numberText(i), x + 7, numberTop, gfx::TextStyle{colour, std::nullopt, gfx::TextAlign::left});
        drawCursorHead(canvas, x, t + 1, l + 1, r, colour);
    }
}

void drawEndMarker(gfx::Canvas& canvas, const CursorFrame& frame, LONG position)
{
    if (position <= 0)
        return;
    const LONG x = frame.xOf(position);
    if (!frame.visible(x))
        return;
    constexpr gfx::Argb kRed = 0xFFFF0000u;
    const auto [l, t, r, b] = frame.area;
    drawCursorLine(canvas, x, t + 1, frame.cursorBottom, kRed, frame.style);
    drawCursorHead(canvas, x, t + 1, l + 1, r, kRed);
}

}  // namespace nuv::render
