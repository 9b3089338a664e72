// Feedback frames over a frozen picture: a window that takes only the
// rectangles each frame hands back shows work exactly, and a large feedback
// that changes little hands back little.
#include "platform/gfx/Canvas.h"
#include "render/CursorOverlay.h"

#include <gtest/gtest.h>

namespace nuv::render {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

struct Fill {
    gfx::Rect rect;
    gfx::Argb colour;
};

class CursorOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto picture = gfx::Surface::create(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                picture->row(y)[x] = 0xFF000000u | uint32_t(x * 7 + y * 131);
        picture->markDirty();
        snapshot = UpdateSnapshot::capture(*picture);
        window = UpdateSnapshot::capture(*picture);  // what a host shows, kept apart
        ASSERT_TRUE(snapshot && window);
    }
    // One feedback frame; the window takes the rectangles it hands back.
    std::vector<gfx::Rect> frame(const std::vector<Fill>& fills)
    {
        std::vector<gfx::Rect> rects = overlay.showFeedback(*snapshot, [&](gfx::Canvas& canvas) {
            std::vector<gfx::Rect> touched;
            for (const Fill& fill : fills) {
                canvas.fillRect(fill.rect, fill.colour);
                touched.push_back(fill.rect);
            }
            return touched;
        });
        take(rects);
        return rects;
    }
    void take(const std::vector<gfx::Rect>& rects)
    {
        gfx::Surface& shown = *window->work();
        for (const gfx::Rect& rect : rects)
            gfx::Canvas(shown).copyFrom(*snapshot->work(), rect, rect.left, rect.top);
    }
    int differingPixels()
    {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += window->work()->pixel(x, y) != snapshot->work()->pixel(x, y);
        return count;
    }
    static int64_t areaOf(const std::vector<gfx::Rect>& rects)
    {
        int64_t area = 0;
        for (const gfx::Rect& rect : rects)
            area += int64_t(rect.width()) * rect.height();
        return area;
    }

    std::unique_ptr<UpdateSnapshot> snapshot;
    std::unique_ptr<UpdateSnapshot> window;
    CursorOverlay overlay;
};

// A frame of outlines: the top and bottom edges of a wide box and its sides at x0 and x1.
std::vector<Fill> outlines(int x0, int x1, gfx::Argb colour)
{
    return {{{x0, 20, x1 + 3, 23}, colour},
            {{x0, 170, x1 + 3, 173}, colour},
            {{x0, 20, x0 + 3, 173}, colour},
            {{x1, 20, x1 + 3, 173}, colour}};
}

TEST_F(CursorOverlayTest, WindowTakingOnlyTheHandedBackRectanglesShowsWork)
{
    const struct {
        int x0, x1;
        gfx::Argb colour;
    } frames[] = {
        {10, 280, 0xFFFF0000u},  // the first large frame: one rectangle
        {13, 280, 0xFFFF0000u},  // the left side moves
        {13, 276, 0xFFFF0000u},  // the right side moves
        {13, 276, 0xFF00FF00u},  // everything changes colour
        {13, 276, 0xFF00FF00u},  // nothing changes
        {40, 100, 0xFF0000FFu},  // a small box: the old one goes
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.x0 * 1000 + f.x1);
        frame(outlines(f.x0, f.x1, f.colour));
        EXPECT_EQ(differingPixels(), 0);
    }
    take(overlay.clear(*snapshot));
    EXPECT_EQ(differingPixels(), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(snapshot->work()->pixel(x, y), snapshot->saved().pixel(x, y));
}

TEST_F(CursorOverlayTest, LargeFeedbackThatMovesASideHandsBackLittle)
{
    const std::vector<gfx::Rect> first = frame(outlines(10, 280, 0xFFFF0000u));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (gfx::Rect{10, 20, 283, 173}));
    // Moving the left side by 3 pixels changes columns 10 ... 15 of every row between the edges.
    const std::vector<gfx::Rect> moved = frame(outlines(13, 280, 0xFFFF0000u));
    ASSERT_FALSE(moved.empty());
    EXPECT_LT(areaOf(moved), int64_t(kWidth) * kHeight / 8);
    for (const gfx::Rect& rect : moved)
        EXPECT_LE(rect.right, 64);  // nothing near the right side
    EXPECT_EQ(differingPixels(), 0);
    // Nothing changed: nothing to upload.
    EXPECT_TRUE(frame(outlines(13, 280, 0xFFFF0000u)).empty());
}

TEST_F(CursorOverlayTest, MoveCursorBetweenFeedbackFramesKeepsTheWindowRight)
{
    frame(outlines(10, 280, 0xFFFF0000u));
    // The move cursor's column is presented on its own and restores the feedback.
    take(overlay.moveCursor(*snapshot, 150, MoveCursorLine{0, kHeight, 0xFFFFFFFFu, csSolid}));
    EXPECT_EQ(differingPixels(), 0);
    frame(outlines(13, 280, 0xFFFF0000u));
    EXPECT_EQ(differingPixels(), 0);
    frame(outlines(16, 277, 0xFFFF0000u));
    EXPECT_EQ(differingPixels(), 0);
}

// A dashed line's last dash may reach past the band's bottom: after the
// second step everything outside the new column is the frozen picture again,
// on work and on a window that took only the rectangles handed back.
TEST_F(CursorOverlayTest, EveryPixelOfTheOldCursorIsRestored)
{
    for (const CursorStyle style : {csSolid, csDotDot, csDot}) {
        for (const int bottom : {101, 102, 103}) {
            SCOPED_TRACE(int(style) * 1000 + bottom);
            const MoveCursorLine line{2, bottom, 0xFFFFFFFFu, style};
            take(overlay.moveCursor(*snapshot, 100, line));
            EXPECT_EQ(differingPixels(), 0);
            take(overlay.moveCursor(*snapshot, 150, line));
            EXPECT_EQ(differingPixels(), 0);
            int stale = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    stale += x != 150 && snapshot->work()->pixel(x, y) != snapshot->saved().pixel(x, y);
            EXPECT_EQ(stale, 0);
            take(overlay.moveCursor(*snapshot, std::nullopt, line));
        }
    }
}

}  // namespace
}  // namespace nuv::render
