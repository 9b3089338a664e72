// Where the envelope is on screen: area, points <-> pixels, hit test and
// the curve as shown.
#include "EnvelopeFixture.h"

namespace nuv::test {
namespace {

using audio::PixelPoint;

TEST(EnvelopeScreen, AreaLeavesTheTopEighthAndElevenPixelsAtTheBottom)
{
    Envelope e;
    EXPECT_TRUE(e.setClipRect(40, 100, 200, 81));
    EXPECT_EQ(e.area(), (audio::EnvelopeArea{40, 110, 200, 60}));  // 81 / 8 = 10; 81 - (10 + 11)
    // Too small on either side: the last area stays.
    EXPECT_FALSE(e.setClipRect(0, 0, 1, 81));
    EXPECT_FALSE(e.setClipRect(0, 0, 200, 1));
    EXPECT_EQ(e.area().left, 40);
    // A band lower than the margins has no height rather than a negative one.
    EXPECT_TRUE(e.setClipRect(0, 0, 50, 8));
    EXPECT_EQ(e.area(), (audio::EnvelopeArea{0, 1, 50, 0}));
}

class EnvelopeOnScreen : public testing::Test {
protected:
    // 200 x 60 pixels at (40, 110) for positions 1000 .. 2000 and levels 20 .. -20.
    void SetUp() override
    {
        e = envelopeWith(1000, 2000, {{1000, 0}, {1500, 20}, {1750, -10}, {2000, 0}});
        ASSERT_TRUE(e.setClipRect(40, 100, 200, 81));
    }
    Envelope e;
};

TEST_F(EnvelopeOnScreen, PointsToPixels)
{
    struct Case {
        EnvelopePoint value;
        PixelPoint pixel;
    };
    const Case cases[] = {
        {{1000, 20}, {40, 110}},  {{2000, -20}, {240, 170}}, {{1500, 0}, {140, 140}},
        {{1004.9f, 19.7f}, {40, 110}},  // truncated
        {{1750, -10}, {190, 155}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.toPixel(c.value), c.pixel) << c.value.x << ", " << c.value.y;
}

TEST_F(EnvelopeOnScreen, PixelsToPointsWithTolerance)
{
    struct Case {
        LONG px, py;
        std::optional<EnvelopePoint> value;
    };
    const Case cases[] = {
        {140, 140, EnvelopePoint{1500, 0}},
        {40, 110, EnvelopePoint{1000, 20}},
        {255, 185, EnvelopePoint{2000, -20}},  // up to 20 pixels beyond counts as the edge
        {260, 140, EnvelopePoint{2000, 0}},
        {261, 140, std::nullopt},
        {140, 191, std::nullopt},
        {20, 90, EnvelopePoint{1000, 20}},     // and before it
        {19, 140, std::nullopt},
        {140, 89, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.px << ", " << c.py);
        const std::optional<EnvelopePoint> value = e.fromPixel(c.px, c.py);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_THAT(*value, PointNear(*c.value, 1e-3f));
        }
    }
}

TEST_F(EnvelopeOnScreen, HitTestUsesASixPixelSquareAndTheFirstPointWins)
{
    // The point (1500, 20) sits at pixel (140, 110).
    struct Case {
        LONG px, py, index;
    };
    const Case cases[] = {
        {140, 110, 1}, {137, 107, 1}, {142, 112, 1},  // inclusive top-left, exclusive bottom-right
        {143, 110, -1}, {140, 113, -1}, {136, 110, -1}, {140, 106, -1},
        {40, 140, 0},   {239, 140, 3}, {190, 155, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.hitTest(c.px, c.py), c.index) << c.px << ", " << c.py;
    // Two points on one pixel: the first in the list.
    e.addPoint(1500, 20);
    EXPECT_EQ(e.hitTest(140, 110), 1);
}

TEST_F(EnvelopeOnScreen, DuringAnEdgeDragTheSavedRangeAndAreaStay)
{
    e.beginEdgeDrag(false);
    e.setRange(1000, 1500);
    EXPECT_FALSE(e.setClipRect(40, 100, 100, 81));
    EXPECT_EQ(e.area().width, 200);
    EXPECT_EQ(e.toPixel({1500, 0}), (PixelPoint{140, 140}));
    e.endEdgeDrag(1000, 1500);
    EXPECT_EQ(e.toPixel({1500, 0}), (PixelPoint{240, 140}));
}

TEST_F(EnvelopeOnScreen, EmptyRangeOrAreaMapsToTheAreaCorner)
{
    Envelope flat = envelopeWith(500, 500, {{500, 0}, {500, 0}});
    ASSERT_TRUE(flat.setClipRect(10, 0, 2, 8));  // width 2, height 0
    EXPECT_EQ(flat.toPixel({500, -20}), (PixelPoint{10, 1}));
    EXPECT_THAT(*flat.fromPixel(11, 1), PointNear(EnvelopePoint{500, 20}, 1e-6f));
}

TEST_F(EnvelopeOnScreen, ShownCurveByType)
{
    e.setType(0);
    EXPECT_EQ(e.shownCurve(), e.points());
    e.setType(1);
    EXPECT_EQ(e.shownCurve().size(), 2u * 32u + 2u);
    e.setType(2);
    const std::vector<EnvelopePoint> filtered = e.shownCurve();
    ASSERT_EQ(filtered.size(), 200u);  // one point per pixel column
    EXPECT_FLOAT_EQ(filtered[0].x, 1000.0f);
    EXPECT_FLOAT_EQ(filtered[100].x, 1500.0f);
    EXPECT_FLOAT_EQ(filtered[199].x, 1995.0f);
    // Filtered relative to the clip: the peak is lowered and spread, not shifted.
    const auto peak = std::max_element(filtered.begin(), filtered.end(),
                                       [](auto& a, auto& b) { return a.y < b.y; });
    EXPECT_LT(peak->y, 20.0f);
    EXPECT_GT(peak->y, 10.0f);
    EXPECT_NEAR(peak->x, 1500.0f, 30.0f);
    // Two points are shown as they are whatever the type.
    Envelope two = envelopeWith(0, 100, {{0, 5}, {100, -5}}, 2);
    two.setClipRect(0, 0, 50, 50);
    EXPECT_EQ(two.shownCurve(), two.points());
}

}  // namespace
}  // namespace nuv::test
