/*
 * Turns a selection's brush into row colours and writes the selection's fills and outline pixel by
 * pixel. The fills ask the brush for one colour per row; a gradient brush takes it from the table
 * that GradientRows attached, or computes it when the row is outside that table. Preparing the
 * brush first is therefore a matter of speed, not of correctness. Fills treat right and bottom as
 * exclusive, while the outline draws on them.
 */
#include "render/SelectionShape.h"

#include "render/Colors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nuv::render {
namespace {

}  // namespace

gfx::Argb SelectionBrush::computeColourAt(int y) const
{
    if (!gradient || height <= 0)
        return main;
    // Row offset within the repeating gradient, then each channel rounded.
    int64_t offset = (int64_t(y) - top) % height;
    // The remainder keeps the sign of y - top, so rows above top need the shift: with height 10,
    // the row just above top gives -1 and becomes offset 9.
    if (offset < 0)
        offset += height;
    auto channel = [&](int shift) {
        const int64_t from = (main >> shift) & 0xFF, to = (end >> shift) & 0xFF;
        const int64_t twice = 2 * (to - from) * offset;
        // Rounds to the nearest integer, halves away from zero in both directions: 0 to 255 at
        // offset 5 of 10 gives (2550 + 10) / 20 = 128, and 255 to 0 gives 255 - 128 = 127.
        const int64_t step = twice >= 0 ? (twice + height) / (2 * height) : -((-twice + height) / (2 * height));
        return uint32_t(from + step) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

void GradientRows::prepare(SelectionBrush& brush, int first, int last)
{
    // Left without a table, the brush has rowCount 0 and computes its colours row by row.
    if (!brush.gradient || last <= first)
        return;
    // The table is reused when it covers at least the wanted rows. An empty one never matches,
    // since last is above first.
    const bool same = m_key.main == brush.main && m_key.end == brush.end && m_key.top == brush.top &&
                      m_key.height == brush.height && first >= m_first &&
                      int64_t(last) <= int64_t(m_first) + int64_t(m_colours.size());
    if (!same) {
        m_key = brush;
        m_first = first;
        m_colours.resize(size_t(last - first));
        for (int y = first; y < last; ++y)
            m_colours[size_t(y - first)] = brush.computeColourAt(y);
    }
    // The brush only borrows the table; a later prepare that rebuilds it overwrites or moves these
    // colours.
    brush.rows = m_colours.data();
    brush.rowsFirst = m_first;
    brush.rowCount = int(m_colours.size());
}

void fillWithBrush(gfx::Canvas& canvas, const gfx::Rect& rect, const SelectionBrush& brush)
{
    const gfx::Rect area = rect.intersected(canvas.clip());
    if (area.empty())
        return;
    gfx::Surface& surface = canvas.directPixels();
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(surface.row(y) + area.left, area.width(), brush.colourAt(y));
}

void fillChamferedShape(gfx::Canvas& canvas, int64_t left, int64_t right, int top, int bottom, int64_t cutLeft,
                        int64_t cutRight, const SelectionBrush& brush)
{
    const gfx::Rect& clip = canvas.clip();
    const int first = std::max(top, clip.top);
    const int last = std::min(bottom, clip.bottom);
    if (first >= last)
        return;
    cutLeft = std::max<int64_t>(cutLeft, 0);
    cutRight = std::max<int64_t>(cutRight, 0);
    gfx::Surface& surface = canvas.directPixels();
    for (int y = first; y < last; ++y) {
        // Measured from the unclipped top, so the slant stays in place when the clip hides the
        // first rows.
        const int64_t d = int64_t(y) - top;
        const int64_t rowLeft = std::max<int64_t>(left + std::max<int64_t>(0, cutLeft - d), clip.left);
        const int64_t rowRight = std::min<int64_t>(right - std::max<int64_t>(0, cutRight - d), clip.right);
        // Cuts wider than the shape can cross in the upper rows, which then stay empty.
        if (rowRight > rowLeft)
            std::fill_n(surface.row(y) + rowLeft, rowRight - rowLeft, brush.colourAt(y));
    }
}

void drawChamferOutline(gfx::Canvas& canvas, int64_t left, int top, int64_t right, int bottom, int64_t cutLeft,
                        int64_t cutRight, gfx::Argb colour)
{
    cutLeft = std::max<int64_t>(cutLeft, 0);
    cutRight = std::max<int64_t>(cutRight, 0);
    const gfx::Rect clip = canvas.clip();
    if (clip.empty())
        return;
    gfx::Surface& surface = canvas.directPixels();
    auto column = [&](int64_t x, int64_t from, int64_t to) {  // rows [from, to)
        if (x < clip.left || x >= clip.right)
            return;
        for (int64_t y = std::max<int64_t>(from, clip.top), end = std::min<int64_t>(to, clip.bottom); y < end; ++y)
            surface.row(int(y))[x] = colour;
    };
    auto row = [&](int64_t y, int64_t from, int64_t to) {  // columns [from, to)
        if (y < clip.top || y >= clip.bottom)
            return;
        from = std::max<int64_t>(from, clip.left);
        to = std::min<int64_t>(to, clip.right);
        if (to > from)
            std::fill_n(surface.row(int(y)) + from, to - from, colour);
    };
    const int64_t edge = int64_t(top) + 1;  // the top edge's row
    // Sides from below the cuts down to the bottom row, both ends included;
    // the top edge between the cuts and the bottom edge.
    column(left, edge + cutLeft, int64_t(bottom) + 1);
    column(right, edge + cutRight, int64_t(bottom) + 1);
    // Left out when the cuts overlap: columns 0 to 4 with cuts of 3 would run from 3 back to 2.
    if (right - cutRight >= left + cutLeft)
        row(edge, left + cutLeft, right - cutRight + 1);
    row(bottom, left, right + 1);
    // The 45-degree cuts: one pixel per row, only over the rows in the clip.
    auto diagonal = [&](int64_t cut, bool leftSide) {
        const int64_t firstRow = std::max<int64_t>(edge, clip.top);
        // With top 10 and a cut of 3, rows 11 to 14 step d from 3 to 0, joining the top edge to
        // the side.
        const int64_t lastRow = std::min<int64_t>(edge + cut, clip.bottom - 1);
        for (int64_t y = firstRow; y <= lastRow; ++y) {
            const int64_t d = edge + cut - y;  // 0 at the side, cut at the top edge
            const int64_t x = leftSide ? left + d : right - d;
            if (x >= clip.left && x < clip.right)
                surface.row(int(y))[x] = colour;
        }
    };
    if (cutLeft > 0)
        diagonal(cutLeft, true);
    if (cutRight > 0)
        diagonal(cutRight, false);
}

}  // namespace nuv::render
