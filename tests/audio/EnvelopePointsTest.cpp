// The point list: defaults, limits, ordering, and following the clip.
#include "EnvelopeFixture.h"

namespace nuv::test {
namespace {

TEST(EnvelopePoints, NewEnvelopeIsFlatOverTheDefaultRange)
{
    Envelope e;
    expectPoints(e.points(), {{0, 0}, {22050, 0}});
    EXPECT_EQ(e.minX(), 0.0f);
    EXPECT_EQ(e.maxX(), 22050.0f);
    EXPECT_EQ(e.minY(), -20.0f);
    EXPECT_EQ(e.maxY(), 20.0f);
    EXPECT_EQ(e.rangeStart(), 0.0f);
    EXPECT_EQ(e.rangeEnd(), 22050.0f);
    EXPECT_EQ(e.type(), 1);
    EXPECT_TRUE(e.isUntouched());
}

TEST(EnvelopePoints, AddPointClampsAndInsertsAfterEqualX)
{
    struct Case {
        EnvelopePoint in;
        LONG index;
        EnvelopePoint stored;
    };
    // Applied in order to one envelope over 0 .. 1000 with (0,0) and (1000,0).
    const Case cases[] = {
        {{500, 30}, 1, {500, 20}},     // y above the top
        {{-5, 3}, 1, {0, 3}},          // x below minX lands after the existing (0, 0)
        {{500, -7}, 3, {500, -7}},     // same x as an existing point goes after it
        {{500, 1}, 4, {500, 1}},       // and after both
        {{2000, -40}, 6, {1000, -20}}, // x beyond maxX goes after the old end
    };
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {1000, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "add (" << c.in.x << ", " << c.in.y << ")");
        const LONG index = e.addPoint(c.in.x, c.in.y);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(e.points()[static_cast<std::size_t>(index)], c.stored);
    }
    expectPoints(e.points(), {{0, 0}, {0, 3}, {500, 20}, {500, -7}, {500, 1}, {1000, 0}, {1000, -20}});
    EXPECT_FALSE(e.isUntouched());
}

TEST(EnvelopePoints, DeleteIgnoresIndicesOutsideTheList)
{
    Envelope e = envelopeWith(0, 100, {{0, 0}, {50, 5}, {100, 0}});
    e.deletePoint(-1);
    e.deletePoint(3);
    EXPECT_EQ(e.points().size(), 3u);
    e.deletePoint(1);
    expectPoints(e.points(), {{0, 0}, {100, 0}});
}

TEST(EnvelopePoints, UntouchedMeansTwoPointsAtLevelZero)
{
    EXPECT_TRUE(envelopeWith(100, 200, {{100, 0}, {200, 0}}).isUntouched());
    EXPECT_FALSE(envelopeWith(0, 100, {{0, 0}, {100, 1}}).isUntouched());
    EXPECT_FALSE(envelopeWith(0, 100, {{0, 0}, {50, 0}, {100, 0}}).isUntouched());
}

TEST(EnvelopePoints, SetXRangePinsTheEndsAndClampsTheRest)
{
    Envelope e = envelopeWith(0, 1000, {{0, 1}, {100, 2}, {600, 3}, {1000, 4}});
    e.setXRange(200, 500);
    expectPoints(e.points(), {{200, 1}, {200, 2}, {500, 3}, {500, 4}});
    EXPECT_EQ(e.minX(), 200.0f);
    EXPECT_EQ(e.maxX(), 500.0f);
}

TEST(EnvelopePoints, MoveXRangeKeepsWholeOffsetsFromTheStart)
{
    Envelope e = envelopeWith(0, 5000, {{0, 0}, {1234.75f, 5}, {4900, -5}, {5000, 0}});
    e.moveXRange(1000, 6000);  // moved right by 1000
    expectPoints(e.points(), {{1000, 0}, {2234, 5}, {5900, -5}, {6000, 0}});
    e.moveXRange(1000, 3000);  // end pulled in: interior points beyond it are clamped
    expectPoints(e.points(), {{1000, 0}, {2234, 5}, {3000, -5}, {3000, 0}});
    EXPECT_EQ(e.minX(), 1000.0f);
    EXPECT_EQ(e.maxX(), 3000.0f);
}

TEST(EnvelopePoints, RangeFollowsTheClipOutsideAnEdgeDrag)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {400.5f, 10}, {1000, 0}});
    e.setRange(1000, 2000);
    EXPECT_EQ(e.rangeStart(), 1000.0f);
    EXPECT_EQ(e.rangeEnd(), 2000.0f);
    expectPoints(e.points(), {{1000, 0}, {1400, 10}, {2000, 0}});
    // An empty list only takes the range.
    e.clearPoints();
    e.setRange(5, 6);
    EXPECT_TRUE(e.points().empty());
    EXPECT_EQ(e.rangeEnd(), 6.0f);
}

TEST(EnvelopePoints, ReplacePointsAppliesTheAddRule)
{
    Envelope e;
    e.assignRange(0, 100);
    const std::vector<EnvelopePoint> restored = {{80, 1}, {-10, 50}, {150, 2}, {20, -3}};
    e.replacePoints(restored);
    expectPoints(e.points(), {{0, 20}, {20, -3}, {80, 1}, {100, 2}});
}

TEST(EnvelopePoints, MovePointClampsToLevelsRangeAndNeighbours)
{
    Envelope e = envelopeWith(100, 200, {{100, 0}, {130, 0}, {170, 0}, {200, 0}});
    e.movePoint(1, 190, 25);  // past its right neighbour, above the top
    expectPoints(e.points(), {{100, 0}, {170, 20}, {170, 0}, {200, 0}});
    e.movePoint(2, 50, -25);  // left of the range and of its neighbour
    expectPoints(e.points(), {{100, 0}, {170, 20}, {170, -20}, {200, 0}});
    e.movePoint(0, 150, 5);   // the ends keep their x
    e.movePoint(3, 150, -5);
    expectPoints(e.points(), {{100, 5}, {170, 20}, {170, -20}, {200, -5}});
    e.movePoint(4, 0, 0);     // outside the list: nothing
    EXPECT_EQ(e.points().size(), 4u);
}

}  // namespace
}  // namespace nuv::test
