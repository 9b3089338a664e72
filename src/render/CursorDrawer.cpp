/*
 * Draws vertical lines for the scale's selection and for edges or fade handles being dragged. Both
 * drawing functions turn positions into columns through the CursorFrame, drop columns that are not
 * visible, and leave the pixels to drawCursorLine and the head functions. Nothing is kept between
 * calls.
 */
#include "render/CursorDrawer.h"

#include "render/CursorHeads.h"
#include "render/Primitives.h"

#include <algorithm>

namespace nuv::render {

namespace g = geometry;

void drawScaleCursor(gfx::Canvas& canvas, const CursorFrame& frame, LONG startSelect, LONG endSelect,
                     gfx::Argb pointColour, gfx::Argb rangeColour)
{
    const int top = frame.area.top + 1;
    // Heads stop one column short of the line's limit: with hi = 100 a line may stand at 99, but
    // its head ends at 98.
    const int64_t lo = frame.x0();
    const int64_t hi = frame.linesRight;
    auto line = [&](LONG x, gfx::Argb colour) { drawCursorLine(canvas, x, top, frame.cursorBottom, colour, frame.style); };
    if (startSelect == endSelect) {
        const LONG x = frame.xOf(startSelect);
        if (frame.visible(x)) {
            line(x, pointColour);
            drawCursorHead(canvas, x, top, lo, hi, pointColour);
        }
        return;
    }
    // The ends may come in either order, and each is tested alone, so a range with one end
    // scrolled out still shows the other.
    const LONG xa = frame.xOf(std::min(startSelect, endSelect));
    if (frame.visible(xa)) {
        line(xa, rangeColour);
        drawRangeStartFlag(canvas, xa, top, lo, hi, rangeColour);
    }
    const LONG xb = frame.xOf(std::max(startSelect, endSelect));
    if (frame.visible(xb)) {
        line(xb, rangeColour);
        drawRangeEndFlag(canvas, xb, top, lo, hi, rangeColour);
    }
}

std::optional<LONG> editGuideColumn(const CursorFrame& frame, const EditGuideSource& selection)
{
    switch (selection.editState) {
    case model::EditState::startEdge: return frame.xOf(selection.startPos);
    case model::EditState::endEdge: return frame.xOf(selection.endPos);
    case model::EditState::fadeIn:
    case model::EditState::fadeOut: {
        if (!selection.fadeEnabled)
            return std::nullopt;
        // Summed in 64 bits, since position plus length can exceed a LONG.
        const int64_t handle = selection.editState == model::EditState::fadeIn
                                   ? int64_t(selection.startPos) + selection.fadeInLen
                                   : int64_t(selection.endPos) - selection.fadeOutLen;
        const int64_t x = frame.xOf(g::saturate(handle));
        // The lower limit is applied last and wins: with both edges at column 100, x becomes 99,
        // then 100.
        const int64_t limited = std::max<int64_t>(std::min<int64_t>(x, int64_t(frame.xOf(selection.endPos)) - 1),
                                                  frame.xOf(selection.startPos));
        return g::saturate(limited);
    }
    default: return std::nullopt;
    }
}

void drawEditGuides(gfx::Canvas& canvas, const CursorFrame& frame, std::span<const EditGuideSource> selections,
                    gfx::Argb colour)
{
    for (const EditGuideSource& selection : selections) {
        const std::optional<LONG> x = editGuideColumn(frame, selection);
        // Columns are not clamped to the frame, so they are tested here.
        if (x && frame.visible(*x))
            drawCursorLine(canvas, *x, frame.area.top, frame.cursorBottom, colour, frame.style);
    }
}

}  // namespace nuv::render
