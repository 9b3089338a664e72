#include "render/CursorHeads.h"

#include <algorithm>
#include <limits>

namespace nuv::render {

namespace {

// One head row block, its columns limited to [lo, hi - 1) and to what an
// int can name (the canvas clips the rest).
void fillLimited(gfx::Canvas& canvas, int64_t left, int64_t right, int top, int rows, int64_t lo, int64_t hi,
                 gfx::Argb colour)
{
    left = std::max(left, lo);
    right = std::min(right, hi - 1);
    if (right <= left)
        return;
    constexpr int64_t kLimit = std::numeric_limits<int>::max() / 2;
    canvas.fillRect({int(std::clamp(left, -kLimit, kLimit)), top, int(std::clamp(right, -kLimit, kLimit)), top + rows},
                    colour);
}

}  // namespace

void drawCursorHead(gfx::Canvas& canvas, int64_t x, int top, int64_t lo, int64_t hi, gfx::Argb colour)
{
    for (int i = 1; i <= 4; ++i)
        fillLimited(canvas, x - 4 + i, x + 5 - i, top, i, lo, hi, colour);
}

void drawRangeStartFlag(gfx::Canvas& canvas, int64_t x, int top, int64_t lo, int64_t hi, gfx::Argb colour)
{
    for (int i = 1; i <= 4; ++i)
        fillLimited(canvas, x, x + 5 - i, top, i, lo, hi, colour);
}

void drawRangeEndFlag(gfx::Canvas& canvas, int64_t x, int top, int64_t lo, int64_t hi, gfx::Argb colour)
{
    for (int i = 1; i <= 4; ++i)
        fillLimited(canvas, x - 5 + i, x, top, i, lo, hi, colour);
}

}  // namespace nuv::render
