// The drag feedback's hatched shapes are written to the pixels directly; they
// must land on exactly the pixels the path primitives paint for the same
// shapes: the group outline as a closed 2-pixel mitred stroke of its
// chamfered path, the hatched rectangles as polygon fills.  Each case draws
// both ways on equal backgrounds and compares every pixel.
#include "render/DragFeedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace nuv::render {
namespace {

constexpr int kSize = 64;
constexpr gfx::Argb kGround = 0xFF336699u;

// Direct and reference drawings each need a fresh surface from here: a hatch drawn over anything
// but the same plain ground would make the comparison meaningless.
std::unique_ptr<gfx::Surface> ground()
{
    auto surface = gfx::Surface::create(kSize, kSize);
    gfx::Canvas(*surface).fillRect(surface->bounds(), kGround);
    return surface;
}

// The outline through the path primitive: the shape the feedback draws.
void strokeReference(gfx::Canvas& canvas, const DragFeedbackState::Outline& outline, int dx, LONG chamfer,
                     const gfx::HatchBrush& hatch)
{
    // Widened before dx is added and the chamfer doubled, because a chamfer of 2147483647 times
    // two does not fit a LONG.
    const int64_t xa = int64_t(outline.startX) + dx, xb = int64_t(outline.endX) + dx;
    // The path runs 3 pixels inside the line at top and bottom: a line from 4 to 44 gives 7 and
    // 41, and the 2-pixel stroke centred there covers rows 6 and 7 along the top edge.
    const int64_t top = int64_t(outline.lineTop) + 3, bottom = int64_t(outline.lineBottom) - 3;
    const int64_t clamped = std::max<LONG>(chamfer, 0);
    // The corners are cut only if the width exceeds two chamfers, otherwise they stay square. With
    // chamfer 6, an outline from 10 to 22 is 12 wide and gets c = 0, while one from 10 to 23 is 13
    // wide and gets c = 6. Negative chamfers count as 0.
    const int64_t c = xb - xa > 2 * clamped ? clamped : 0;
    // Starts at the bottom left and goes over the top to the bottom right; only the two upper
    // corners are chamfered. The bottom edge is not listed, as it comes from closing the path.
    const std::array<gfx::PointF, 6> shape{{{double(xa), double(bottom)},
                                            {double(xa), double(top + c)},
                                            {double(xa + c), double(top)},
                                            {double(xb - c), double(top)},
                                            {double(xb), double(top + c)},
                                            {double(xb), double(bottom)}}};
    canvas.strokePolyline(shape, gfx::Pen{hatch, 2.0}, true);
}

// The first differing pixel, or an empty string.
std::string firstDifference(const gfx::Surface& a, const gfx::Surface& b)
{
    // Flushed before the first read so that the comparison sees finished drawing; the scan then
    // goes row by row, which makes the reported pixel the leftmost one of the topmost differing
    // row.
    a.flush();
    b.flush();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel " + std::to_string(x) + ", " + std::to_string(y);
    return {};
}

// Counts painted pixels by their difference from kGround, so it works only for hatches in which
// neither colour equals the ground.
int changed(const gfx::Surface& surface)
{
    surface.flush();
    int count = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            count += surface.pixel(x, y) != kGround;
    return count;
}

TEST(DragFeedbackPixels, GroupOutlinesMatchTheStrokedPath)
{
    // The look receives just the two colours of this brush. The vertical style is set for the
    // reference alone, so the group hatch in drawDragFeedback has to stay vertical for the two to
    // match.
    const gfx::HatchBrush hatch{gfx::HatchStyle::vertical, 0xFFFFFFFFu, 0xFF202020u};
    DragFeedbackLook look;
    look.groupForeground = hatch.foreground;
    look.groupBackground = hatch.background;
    // Covers no chamfer, ordinary ones, ones larger than any outline here, and negative ones down
    // to the lowest LONG, which is written as a subtraction because 2147483648 does not fit an
    // int.
    const LONG chamfers[] = {0, 1, 2, 5, 6, 13, 100, 1000000, 2147483647, -1, -6, -2147483647 - 1};
    // startX, endX, lineTop, lineBottom: wide, just wider and just narrower
    // than two chamfers, zero and negative widths, flat and inverted lines,
    // and shapes cut by the surface's edges.
    const DragFeedbackState::Outline outlines[] = {
        {10, 50, 4, 44},  {10, 21, 4, 44},  {10, 22, 4, 44},  {10, 23, 4, 44},  {10, 12, 4, 44},
        {10, 11, 4, 44},  {10, 10, 4, 44},  {30, 10, 4, 44},  {10, 50, 4, 14},  {10, 50, 4, 11},
        {10, 50, 4, 10},  {10, 50, 4, 9},   {10, 50, 4, 8},   {10, 50, 4, 6},   {10, 50, 4, 4},
        {10, 50, 20, 4},  {-20, 30, -20, 30}, {40, 90, 30, 90}, {-5, 70, -5, 70}, {0, 63, 0, 63},
        {10, 24, 4, 13},  {10, 25, 4, 16},  {1, 62, 1, 62},
    };
    // Guards against a test that passes because both surfaces stay blank: 12 chamfers, 23 outlines
    // and 4 shifts make 1104 cases, and more than 828 of them must paint something.
    int drawn = 0;
    for (const LONG chamfer : chamfers)
        for (const auto& outline : outlines)
            for (const int dx : {0, 1, -3, 7}) {
                SCOPED_TRACE("chamfer " + std::to_string(chamfer) + ", outline " + std::to_string(outline.startX) +
                             " " + std::to_string(outline.endX) + " " + std::to_string(outline.lineTop) + " " +
                             std::to_string(outline.lineBottom) + ", dx " + std::to_string(dx));
                look.chamfer = chamfer;
                DragFeedbackState state;
                state.kind = DragFeedbackState::Kind::group;
                state.outlines = {outline};
                state.dx = dx;
                auto direct = ground();
                auto reference = ground();
                {
                    // The canvas lives in its own block so that it is destroyed before the surface
                    // is read.
                    gfx::Canvas canvas(*direct);
                    drawDragFeedback(canvas, CursorFrame{}, state, look);
                }
                {
                    gfx::Canvas canvas(*reference);
                    strokeReference(canvas, outline, dx, chamfer, hatch);
                }
                EXPECT_EQ(firstDifference(*direct, *reference), "");
                drawn += changed(*reference) > 0;
            }
    // The cases draw something, most of them.
    EXPECT_GT(drawn, int(std::size(chamfers) * std::size(outlines) * 4 * 3 / 4));
}

TEST(DragFeedbackPixels, OutlinesHonourTheClip)
{
    DragFeedbackLook look;
    look.groupForeground = 0xFFFFFFFFu;
    look.groupBackground = 0xFF000000u;
    look.chamfer = 5;
    DragFeedbackState state;
    state.kind = DragFeedbackState::Kind::group;
    state.outlines = {{10, 50, 4, 44}};
    auto clipped = ground();
    auto whole = ground();
    {
        gfx::Canvas canvas(*clipped);
        // The stroke's left side lies at columns 9 and 10, and its right and bottom sides lie
        // beyond 40 and 30, so just the top edge and the left chamfer can show through this clip.
        canvas.setClip({12, 6, 40, 30});
        drawDragFeedback(canvas, CursorFrame{}, state, look);
    }
    {
        gfx::Canvas canvas(*whole);
        drawDragFeedback(canvas, CursorFrame{}, state, look);
    }
    clipped->flush();
    whole->flush();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inside = x >= 12 && x < 40 && y >= 6 && y < 30;
            // Inside the clip the pixels must equal the unclipped drawing, so clipping may not
            // shift the hatch pattern; outside it the ground must be untouched. The assertion ends
            // the test at the first bad pixel instead of reporting thousands.
            ASSERT_EQ(clipped->pixel(x, y), inside ? whole->pixel(x, y) : kGround) << x << ", " << y;
        }
    EXPECT_GT(changed(*clipped), 0);
}

TEST(DragFeedbackPixels, HatchedRectanglesMatchThePolygonFill)
{
    const gfx::HatchStyle styles[] = {gfx::HatchStyle::percent50, gfx::HatchStyle::vertical,
                                      gfx::HatchStyle::horizontal};
    // Includes rectangles that cross the surface's edges, one of a single pixel, one of zero width
    // and one whose right lies left of its left.
    const gfx::Rect rects[] = {{3, 5, 40, 9}, {-7, -3, 5, 70}, {0, 0, 64, 64}, {10, 10, 11, 11}, {20, 20, 20, 30},
                               {30, 30, 25, 40}, {60, 1, 90, 8}};
    // Opaque hatches are written directly; a translucent one blends as before.
    const std::pair<gfx::Argb, gfx::Argb> colours[] = {{0xFFFFFFFFu, 0xFF000000u}, {0x80808080u, 0xFF000000u}};
    for (const auto style : styles)
        for (const auto& rect : rects)
            for (const auto& [foreground, background] : colours) {
                SCOPED_TRACE(std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                             std::to_string(rect.right) + " " + std::to_string(rect.bottom));
                const gfx::HatchBrush hatch{style, foreground, background};
                auto direct = ground();
                auto reference = ground();
                {
                    gfx::Canvas canvas(*direct);
                    // Both canvases get the same clip, which trims even the rectangle covering the
                    // whole surface on all four sides.
                    canvas.setClip({1, 2, 62, 61});
                    canvas.fillRect(rect, hatch);
                }
                {
                    gfx::Canvas canvas(*reference);
                    canvas.setClip({1, 2, 62, 61});
                    // An empty rectangle leaves the reference as plain ground, so fillRect must
                    // paint nothing for it either.
                    if (!rect.empty()) {
                        // Whole-number corners put the edges between pixels, with right and bottom
                        // exclusive: 3, 5, 40, 9 covers 37 columns and 4 rows.
                        const std::array<gfx::PointF, 4> corners{{{double(rect.left), double(rect.top)},
                                                                  {double(rect.right), double(rect.top)},
                                                                  {double(rect.right), double(rect.bottom)},
                                                                  {double(rect.left), double(rect.bottom)}}};
                        canvas.fillPolygon(corners, hatch);
                    }
                }
                EXPECT_EQ(firstDifference(*direct, *reference), "");
            }
}

}  // namespace
}  // namespace nuv::render
