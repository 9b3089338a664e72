// The parts of a scroll bar: arrows, track and thumb for ranges and pages.
#include "render/ScrollBarGeometry.h"

#include <gtest/gtest.h>

namespace nuv::render {
namespace {

TEST(ScrollBarGeometry, HorizontalAndVerticalPartsWithAndWithoutTheRaisedInset)
{
    struct Case {
        const char* name;
        gfx::Rect bar;
        bool vertical;
        bool raised;
        ScrollBarValues values;
        gfx::Rect firstArrow, secondArrow, thumb;
        int64_t trackStart, trackLength;
    };
    const Case cases[] = {
        // 300 x 16: track 16 ... 284 (268 long); page 0.25 gives 67; position
        // 500 of 0 ... 1000 puts it at 500 * 201 / 1000 = 100.
        {"horizontal", {0, 100, 300, 116}, false, false, {0, 1000, 500, 0.25},
         {0, 100, 16, 116}, {284, 100, 300, 116}, {116, 100, 183, 116}, 16, 268},
        // Raised: e = 2, h = 1; arrows inset by one, the track two longer.
        {"horizontal raised", {0, 100, 300, 116}, false, true, {0, 1000, 1000, 0.25},
         {1, 101, 15, 115}, {285, 101, 299, 115}, {15 + 270 - 67, 101, 15 + 270, 115}, 15, 270},
        {"vertical", {200, 0, 216, 200}, true, false, {0, 300, 0, 0.4},
         {200, 0, 216, 16}, {200, 184, 216, 200}, {200, 16, 216, 16 + 67}, 16, 168},
        {"vertical raised", {200, 0, 216, 200}, true, true, {0, 300, 150, 0.4},
         {201, 1, 215, 15}, {201, 185, 215, 199}, {201, 15 + 51, 215, 15 + 51 + 68}, 15, 170},
        // A page ratio of 1.0 (everything visible) fills the track.
        {"whole page", {0, 0, 100, 16}, false, false, {0, 0, 0, 1.0},
         {0, 0, 16, 16}, {84, 0, 100, 16}, {16, 0, 84, 16}, 16, 68},
        // A tiny page keeps the thumb 5 long.
        {"tiny page", {0, 0, 100, 16}, false, false, {0, 1000000, 1000000, 0.00001},
         {0, 0, 16, 16}, {84, 0, 100, 16}, {79, 0, 84, 16}, 16, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollBarParts parts = scrollBarParts(c.bar, c.vertical, c.raised, c.values);
        EXPECT_EQ(parts.firstArrow, c.firstArrow);
        EXPECT_EQ(parts.secondArrow, c.secondArrow);
        EXPECT_EQ(parts.trackStart, c.trackStart);
        EXPECT_EQ(parts.trackLength, c.trackLength);
        EXPECT_EQ(parts.thumb, c.thumb);
    }
}

TEST(ScrollBarGeometry, ShortBarsHaveAShortOrNoThumb)
{
    // Track of 4 pixels (n <= 5): the thumb is the whole track.
    const ScrollBarParts four = scrollBarParts({0, 0, 36, 16}, false, false, {0, 100, 50, 0.1});
    EXPECT_EQ(four.trackLength, 4);
    EXPECT_EQ(four.thumb, (gfx::Rect{16, 0, 20, 16}));
    // Shorter than twice its thickness: a negative track, no thumb, and the
    // track parts around it are empty.
    const ScrollBarParts negative = scrollBarParts({0, 0, 20, 16}, false, false, {0, 100, 50, 0.1});
    EXPECT_LT(negative.trackLength, 0);
    EXPECT_EQ(negative.thumbLength, 0);
    EXPECT_TRUE(negative.thumb.empty());
    const ScrollTrack track = trackAround(negative, negative.thumb);
    EXPECT_TRUE(track.before.empty());
    EXPECT_TRUE(track.after.empty());
}

TEST(ScrollBarGeometry, TrackAroundTheThumbAndTheDraggedThumbsPosition)
{
    const ScrollBarValues values{0, 1000, 500, 0.25};
    const ScrollBarParts parts = scrollBarParts({0, 100, 300, 116}, false, false, values);
    const ScrollTrack track = trackAround(parts, parts.thumb);
    EXPECT_EQ(track.before, (gfx::Rect{16, 100, 116, 116}));
    EXPECT_EQ(track.after, (gfx::Rect{183, 100, 284, 116}));

    // The thumb travels 201 pixels for 1000 positions; dragged edges are kept on the track.
    EXPECT_EQ(positionAtThumbEdge(parts, values, 16), 0);
    EXPECT_EQ(positionAtThumbEdge(parts, values, 116), 100 * 1000 / 201);
    EXPECT_EQ(positionAtThumbEdge(parts, values, 217), 1000);
    EXPECT_EQ(positionAtThumbEdge(parts, values, -50), 0);
    EXPECT_EQ(positionAtThumbEdge(parts, values, 9999), 1000);
    EXPECT_EQ(thumbAt(parts, 9999), (gfx::Rect{217, 100, 284, 116}));

    // A thumb as long as the track stands for the minimum wherever it is dragged.
    const ScrollBarValues whole{0, 0, 0, 1.0};
    const ScrollBarParts full = scrollBarParts({0, 100, 300, 116}, false, false, whole);
    EXPECT_EQ(positionAtThumbEdge(full, whole, 100), 0);
}

TEST(ScrollBarGeometry, HugeRangesStayInsideTheTrack)
{
    const ScrollBarValues values{0, int64_t(1) << 33, int64_t(1) << 33, 1e-9};
    const ScrollBarParts parts = scrollBarParts({0, 0, 32767, 16}, false, false, values);
    EXPECT_EQ(parts.thumb.right, 32767 - 16);
    EXPECT_EQ(positionAtThumbEdge(parts, values, parts.thumbTravelEnd()), int64_t(1) << 33);
}

}  // namespace
}  // namespace nuv::render
