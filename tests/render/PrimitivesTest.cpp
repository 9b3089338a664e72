// DrawBox, the gradient columns and the cursor line on small surfaces.
#include "platform/gfx/Canvas.h"
#include "render/Primitives.h"

#include <gtest/gtest.h>

#include <string>

namespace nuv::render {
namespace {

// Checks the box, gradient and cursor-line drawing functions pixel by pixel. A test paints a small
// surface in one ground colour, draws on it through a canvas that lives only in an inner block,
// and reads the pixels back once that block has ended. Pixels still in the ground colour show
// where nothing was drawn, so the frame and fill colours have to differ from it. Right and bottom
// bounds are exclusive throughout, and many probes sit on the last pixel inside a bound or the
// first one outside.
constexpr gfx::Argb kGround = 0xFF102030u;
constexpr gfx::Argb kFrame = 0xFF0000FFu;
constexpr gfx::Argb kFill = 0xFF00FF00u;
// Highlight and shadow differ from each other and from the frame colour, so a swapped edge shows
// up in the probes.
constexpr BoxEdges kEdges{0xFFFFFFFFu, 0xFF808080u};

std::unique_ptr<gfx::Surface> ground(int width, int height)
{
    auto surface = gfx::Surface::create(width, height);
    gfx::Canvas(*surface).fillRect(surface->bounds(), kGround);
    return surface;
}

// The box {1, 1, 7, 5} has its last column at 6 and its last row at 4. The top right and bottom
// left corners each belong to two edges, so their colours reveal the painting order: for
// bsLowered, pixel (6, 1) is highlight from the right edge, not shadow from the top.
TEST(DrawBox, EdgesCornersAndFillPerStyle)
{
    const gfx::Argb H = kEdges.highlight, S = kEdges.shadow;
    struct Case {
        BorderStyle style;
        gfx::Argb left, top, right, bottom, topRight, bottomLeft;
    } cases[] = {
        {bsSingle, kFrame, kFrame, kFrame, kFrame, kFrame, kFrame},
        {bsLowered, S, S, H, H, H, H},  // right and bottom are painted last
        {bsRaised, H, H, S, S, S, S},
    };
    for (const Case& c : cases) {
        auto surface = ground(8, 6);
        {
            gfx::Canvas canvas(*surface);
            drawBox(canvas, {1, 1, 7, 5}, c.style, kFrame, kFill, kEdges);
        }
        const std::string name = std::to_string(c.style);
        EXPECT_EQ(surface->pixel(1, 1), c.left) << name;       // top-left: left/top colour
        EXPECT_EQ(surface->pixel(1, 3), c.left) << name;
        EXPECT_EQ(surface->pixel(3, 1), c.top) << name;
        EXPECT_EQ(surface->pixel(6, 3), c.right) << name;
        EXPECT_EQ(surface->pixel(3, 4), c.bottom) << name;
        EXPECT_EQ(surface->pixel(6, 1), c.topRight) << name;
        EXPECT_EQ(surface->pixel(1, 4), c.bottomLeft) << name;
        // The bottom right corner is shared by two edges that have the same colour in each case,
        // so the right colour serves for both.
        EXPECT_EQ(surface->pixel(6, 4), c.right) << name;
        EXPECT_EQ(surface->pixel(2, 2), kFill) << name;
        EXPECT_EQ(surface->pixel(5, 3), kFill) << name;
        EXPECT_EQ(surface->pixel(0, 0), kGround) << name;  // nothing outside the box
        EXPECT_EQ(surface->pixel(7, 5), kGround) << name;
    }
}

TEST(DrawBox, NoneFillsAllAndUnknownStylesDrawAsNone)
{
    for (BorderStyle style : {bsNone, static_cast<BorderStyle>(7), static_cast<BorderStyle>(-1)}) {
        auto surface = ground(6, 6);
        {
            gfx::Canvas canvas(*surface);
            drawBox(canvas, {1, 1, 5, 5}, style, kFrame, kFill, kEdges);
        }
        // This pixel would be frame in the other styles; with none, the fill reaches the box's
        // outermost pixels.
        EXPECT_EQ(surface->pixel(1, 1), kFill);
        EXPECT_EQ(surface->pixel(4, 4), kFill);
        EXPECT_EQ(surface->pixel(5, 5), kGround);
    }
    auto surface = ground(6, 6);
    {
        gfx::Canvas canvas(*surface);
        drawBox(canvas, {1, 1, 5, 5}, bsSingle, kFrame, std::nullopt, kEdges);  // frame only
        // This box covers the whole surface, so any painting here would also spoil the frame drawn
        // just before.
        drawBox(canvas, {0, 0, 6, 6}, bsNone, kFrame, std::nullopt, kEdges);   // nothing at all
    }
    EXPECT_EQ(surface->pixel(1, 1), kFrame);
    EXPECT_EQ(surface->pixel(2, 2), kGround);
    EXPECT_EQ(surface->pixel(0, 0), kGround);
}

// The ramp rises by 255 over 255 columns, so column x has the grey level x. White would fall on
// column 255, the exclusive right bound. The limits -1 and 1000 lie outside the box and cut
// nothing off.
TEST(DrawGradientColumns, BlackToWhiteOver255ColumnsStepsByExactlyOne)
{
    auto surface = ground(260, 3);
    {
        gfx::Canvas canvas(*surface);
        drawGradientColumns(canvas, {0, 0, 255, 3}, 0xFF000000u, 0xFFFFFFFFu, -1, 1000);
    }
    for (int x = 0; x < 255; ++x)
        ASSERT_EQ(surface->pixel(x, 1), 0xFF000000u | uint32_t(x) << 16 | uint32_t(x) << 8 | uint32_t(x)) << x;
    EXPECT_EQ(surface->pixel(255, 1), kGround);  // pure white is never drawn
}

// A column's colour depends on its place in the box, not on where drawing starts. With from = 9
// and to = 20, columns 10 to 19 are drawn and the first has red 100, not 0.
TEST(DrawGradientColumns, ClippingKeepsTheRampInPlace)
{
    struct Case {
        int64_t from, to;
        gfx::Rect clip;
    } cases[] = {
        {9, 20, {0, 0, 100, 3}},       // from and to exclusive
        {-1, 1000, {12, 0, 18, 3}},    // the canvas clip
        {INT64_MIN / 2, 20, {10, 0, 100, 3}},
    };
    for (const Case& c : cases) {
        auto surface = ground(40, 3);
        {
            gfx::Canvas canvas(*surface);
            canvas.setClip(c.clip);
            // 0 ... 200 in red over 20 columns: column x is red 10 * x.
            drawGradientColumns(canvas, {0, 0, 20, 3}, 0xFF000000u, 0xFFC80000u, c.from, c.to);
        }
        for (int x = 0; x < 40; ++x) {
            // A column has to pass three limits: the exclusive from and to, the box's right bound
            // of 20, and the half-open clip.
            const bool drawn = x > c.from && x < c.to && x < 20 && x >= c.clip.left && x < c.clip.right;
            const gfx::Argb expected = drawn ? 0xFF000000u | uint32_t(10 * x) << 16 : kGround;
            ASSERT_EQ(surface->pixel(x, 0), expected) << "column " << x << " from " << c.from;
        }
    }
    auto surface = ground(4, 3);
    {
        gfx::Canvas canvas(*surface);
        // Column 2 lies between from and to, yet a box of zero width leaves it untouched.
        drawGradientColumns(canvas, {2, 0, 2, 3}, 0xFF000000u, 0xFFFFFFFFu, -10, 10);  // no columns
    }
    EXPECT_EQ(surface->pixel(2, 0), kGround);
}

// Dashes and gaps are equally long and counted from the line's top. For csDot that gives rows 1,
// 2, 5, 6, 9 and 10: a dash that starts above the bottom is finished. The cast value 3 gives
// dashes of three rows, and the negative one a solid line.
TEST(DrawCursorLine, DashPatternsPerStyle)
{
    struct Case {
        CursorStyle style;
        const char* column;  // rows 0 ... 11 of x = 1; the line runs from 1 to 10
    } cases[] = {
        {csSolid, ".#########.."},
        {csDotDot, ".#.#.#.#.#.."},
        {csDot, ".##..##..##."},  // the last dash reaches one row past the bottom
        {static_cast<CursorStyle>(3), ".###...###.."},
        {static_cast<CursorStyle>(-4), ".#########.."},
    };
    for (const Case& c : cases) {
        auto surface = ground(3, 12);
        {
            gfx::Canvas canvas(*surface);
            drawCursorLine(canvas, 1, 1, 10, kFrame, c.style);
            drawCursorLine(canvas, 0, 5, 5, kFrame, c.style);  // bottom <= top: nothing
        }
        std::string column;
        for (int y = 0; y < 12; ++y) {
            column += surface->pixel(1, y) == kFrame ? '#' : '.';
            EXPECT_EQ(surface->pixel(0, y), kGround);
        }
        EXPECT_EQ(column, c.column) << c.style;
    }
}

// The csDot pattern repeats every four rows. The surface starts at row 0 and the clip at row 17,
// which is not a multiple of four apart, so a pattern restarted at the first visible row would
// differ between the two surfaces.
TEST(DrawCursorLine, DashesAboveTheClipStayOnTheirPattern)
{
    auto full = ground(2, 40);
    auto clipped = ground(2, 40);
    {
        gfx::Canvas canvas(*full);
        drawCursorLine(canvas, 0, -1000001, 40, kFrame, csDot);
        gfx::Canvas clippedCanvas(*clipped);
        clippedCanvas.setClip({0, 17, 2, 40});
        drawCursorLine(clippedCanvas, 0, -1000001, 40, kFrame, csDot);
    }
    // Rows above 17 are left out because the clip keeps the second surface at the ground colour
    // there.
    for (int y = 17; y < 40; ++y)
        ASSERT_EQ(clipped->pixel(0, y), full->pixel(0, y)) << y;
}

}  // namespace
}  // namespace nuv::render
