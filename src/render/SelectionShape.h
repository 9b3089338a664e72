// The shapes a selection is made of, written to the pixels directly: the
// fill (flat or a vertical gradient), the shape with its upper corners cut
// at 45 degrees, and the one-pixel chamfered outline.  Coordinates are
// lines-surface pixels; every primitive keeps to the canvas clip and walks
// only the rows inside it, so huge chamfers and extents cost nothing.
#pragma once

#include "platform/gfx/Canvas.h"

#include <cstdint>
#include <vector>

namespace nuv::render {

// The brush of a selection: main, or with a gradient from main at top to
// end at top + height, repeated beyond (the brush is tiled).
struct SelectionBrush {
    gfx::Argb main = 0xFF000000u;
    gfx::Argb end = 0xFF000000u;
    bool gradient = false;
    int top = 0;
    int height = 1;
    // Row colours computed ahead for rows [rowsFirst, rowsFirst + rowCount).
    const gfx::Argb* rows = nullptr;
    int rowsFirst = 0;
    int rowCount = 0;

    gfx::Argb colourAt(int y) const
    {
        if (!gradient)
            return main;
        const int64_t index = int64_t(y) - rowsFirst;
        return index >= 0 && index < rowCount ? rows[index] : computeColourAt(y);
    }
    gfx::Argb computeColourAt(int y) const;
};

// The row colours of the gradient brushes of one line, shared by its
// selections while they use the same colours.
class GradientRows {
public:
    // Points brush.rows at the colours of rows [first, last).
    void prepare(SelectionBrush& brush, int first, int last);

private:
    SelectionBrush m_key;
    int m_first = 0;
    std::vector<gfx::Argb> m_colours;
};

// Fills columns [left, right) of rows [top, bottom).
void fillWithBrush(gfx::Canvas& canvas, const gfx::Rect& rect, const SelectionBrush& brush);

// Fills the shape over columns [left, right) and rows [top, bottom) whose
// upper-left corner is cut by cutLeft pixels and upper-right by cutRight:
// row top + d starts max(0, cutLeft - d) pixels later and ends
// max(0, cutRight - d) pixels earlier.
void fillChamferedShape(gfx::Canvas& canvas, int64_t left, int64_t right, int top, int bottom, int64_t cutLeft,
                        int64_t cutRight, const SelectionBrush& brush);

// The closed outline (left, bottom), (left, top + 1 + cutLeft),
// (left + cutLeft, top + 1), (right - cutRight, top + 1),
// (right, top + 1 + cutRight), (right, bottom): both ends of every edge
// included, so the bottom row and both side columns are drawn.
void drawChamferOutline(gfx::Canvas& canvas, int64_t left, int top, int64_t right, int bottom, int64_t cutLeft,
                        int64_t cutRight, gfx::Argb colour);

}  // namespace nuv::render
