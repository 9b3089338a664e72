#include "render/SelectionShape.h"

#include "render/Colors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nuv::render {
namespace {

int toInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
}

int channelAt(int from, int to, double t) { return int(std::lround(from + (to - from) * t)); }

}  // namespace

gfx::Argb SelectionBrush::colourAt(int y) const
{
    if (!gradient || height <= 0)
        return main;
    double t = std::fmod(double(y) - top, double(height)) / height;
    if (t < 0)
        t += 1.0;
    const Rgb a = rgbOf(main);
    const Rgb b = rgbOf(end);
    return argbOf(channelAt(a.red, b.red, t), channelAt(a.green, b.green, t), channelAt(a.blue, b.blue, t));
}

void fillWithBrush(gfx::Canvas& canvas, const gfx::Rect& rect, const SelectionBrush& brush)
{
    const gfx::Rect area = rect.intersected(canvas.clip());
    if (area.empty())
        return;
    if (!brush.gradient) {
        canvas.fillRect(area, brush.main);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y)
        canvas.fillRect({area.left, y, area.right, y + 1}, brush.colourAt(y));
}

void fillChamferedShape(gfx::Canvas& canvas, int64_t left, int64_t right, int top, int bottom, int64_t cutLeft,
                        int64_t cutRight, const SelectionBrush& brush)
{
    const gfx::Rect& clip = canvas.clip();
    const int first = std::max(top, clip.top);
    const int last = std::min(bottom, clip.bottom);
    cutLeft = std::max<int64_t>(cutLeft, 0);
    cutRight = std::max<int64_t>(cutRight, 0);
    for (int y = first; y < last; ++y) {
        const int64_t d = int64_t(y) - top;
        const int64_t rowLeft = left + std::max<int64_t>(0, cutLeft - d);
        const int64_t rowRight = right - std::max<int64_t>(0, cutRight - d);
        if (rowRight > rowLeft)
            canvas.fillRect({toInt(rowLeft), y, toInt(rowRight), y + 1}, brush.colourAt(y));
    }
}

void drawChamferOutline(gfx::Canvas& canvas, int64_t left, int top, int64_t right, int bottom, int64_t cutLeft,
                        int64_t cutRight, gfx::Argb colour)
{
    cutLeft = std::max<int64_t>(cutLeft, 0);
    cutRight = std::max<int64_t>(cutRight, 0);
    const int64_t edge = int64_t(top) + 1;  // the top edge's row
    const int l = toInt(left), r = toInt(right);
    // Sides from below the cut down to the bottom row, both ends included.
    canvas.fillRect({l, toInt(edge + cutLeft), l + 1, bottom + 1}, colour);
    canvas.fillRect({r, toInt(edge + cutRight), r + 1, bottom + 1}, colour);
    // Top edge and bottom edge.
    if (right - cutRight >= left + cutLeft)
        canvas.fillRect({toInt(left + cutLeft), toInt(edge), toInt(right - cutRight) + 1, toInt(edge) + 1}, colour);
    canvas.fillRect({l, bottom, r + 1, bottom + 1}, colour);
    // The 45-degree cuts: one pixel per row, only over the rows in the clip.
    const gfx::Rect& clip = canvas.clip();
    auto diagonal = [&](int64_t cut, bool leftSide) {
        const int64_t firstRow = std::max<int64_t>(edge, clip.top);
        const int64_t lastRow = std::min<int64_t>(edge + cut, clip.bottom - 1);
        for (int64_t y = firstRow; y <= lastRow; ++y) {
            const int64_t d = edge + cut - y;  // 0 at the side, cut at the top edge
            const int64_t x = leftSide ? left + d : right - d;
            canvas.fillRect({toInt(x), int(y), toInt(x) + 1, int(y) + 1}, colour);
        }
    };
    if (cutLeft > 0)
        diagonal(cutLeft, true);
    if (cutRight > 0)
        diagonal(cutRight, false);
}

}  // namespace nuv::render
