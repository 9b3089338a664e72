// Following a clip edge that is being dragged: the envelope is cut on the
// curve shown at the drag's start and extended flat beyond the old end.
#include "EnvelopeFixture.h"

namespace nuv::test {
namespace {

// A step of a drag: the clip's new range and the points expected after it.
struct Step {
    float start;
    float end;
    std::initializer_list<EnvelopePoint> expected;
};

void runSteps(Envelope& e, std::initializer_list<Step> steps)
{
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "range " << s.start << " .. " << s.end);
        e.setRange(s.start, s.end);
        expectPoints(e.points(), s.expected);
    }
}

TEST(EnvelopeEdgeDrag, EndShrinksOnTheCurveAndComesBack)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {500, 20}, {1000, 0}});
    e.beginEdgeDrag(false);
    EXPECT_EQ(e.editDepth(), 1);
    runSteps(e, {
                    {0, 800, {{0, 0}, {500, 20}, {800, 8}}},
                    {0, 900, {{0, 0}, {500, 20}, {900, 4}}},    // back right: cut again on the original curve
                    {0, 400, {{0, 0}, {400, 16}}},              // past the peak: it is dropped
                    {0, 600, {{0, 0}, {500, 20}, {600, 16}}},   // and restored when uncovered
                    {0, 1000, {{0, 0}, {500, 20}, {1000, 0}}},  // the original end exactly
                });
    e.endEdgeDrag(0, 1000);
    EXPECT_EQ(e.editDepth(), 0);
}

TEST(EnvelopeEdgeDrag, EndGrowsFlatFromTheOldEnd)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {500, 20}, {1000, -10}});
    e.beginEdgeDrag(false);
    runSteps(e, {
                    // The added point is clamped onto the old end.
                    {0, 1100, {{0, 0}, {500, 20}, {1000, -10}, {1000, -10}}},
                    {0, 1200, {{0, 0}, {500, 20}, {1000, -10}, {1200, -10}}},
                    {0, 1050, {{0, 0}, {500, 20}, {1000, -10}, {1050, -10}}},
                });
    e.endEdgeDrag(0, 1050);
}

TEST(EnvelopeEdgeDrag, OneLargeStepDropsAndRestoresEveryPointPassed)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {300, 10}, {600, -10}, {1000, 0}});
    e.beginEdgeDrag(false);
    runSteps(e, {
                    {0, 200, {{0, 0}, {200, 20.0f / 3}}},
                    {0, 700, {{0, 0}, {300, 10}, {600, -10}, {700, -7.5f}}},
                });
    e.endEdgeDrag(0, 700);
}

TEST(EnvelopeEdgeDrag, StartMirrorsTheEnd)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {300, 10}, {600, -10}, {1000, 0}});
    e.beginEdgeDrag(false);
    runSteps(e, {
                    {700, 1000, {{700, -7.5f}, {1000, 0}}},
                    {100, 1000, {{100, 10.0f / 3}, {300, 10}, {600, -10}, {1000, 0}}},
                    {0, 1000, {{0, 0}, {300, 10}, {600, -10}, {1000, 0}}},
                    {-100, 1000, {{0, 0}, {0, 0}, {300, 10}, {600, -10}, {1000, 0}}},
                    {-200, 1000, {{-200, 0}, {0, 0}, {300, 10}, {600, -10}, {1000, 0}}},
                });
    e.endEdgeDrag(-200, 1000);
}

TEST(EnvelopeEdgeDrag, UnchangedEdgesLeaveThePointsAlone)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {500, 20}, {1000, 0}});
    e.beginEdgeDrag(false);
    e.setRange(0, 1000);
    expectPoints(e.points(), {{0, 0}, {500, 20}, {1000, 0}});
    e.endEdgeDrag(0, 1000);
}

TEST(EnvelopeEdgeDrag, SmoothedCurveIsCutAtItsShownLevel)
{
    Envelope e = envelopeWith(0, 100, {{0, -20}, {50, 20}, {100, -20}}, 1);
    e.beginEdgeDrag(false);
    e.setRange(0, 50);
    ASSERT_EQ(e.points().size(), 3u);
    EXPECT_NEAR(e.points().back().x, 50.0f, 1e-3f);
    EXPECT_NEAR(e.points().back().y, 14.98f, 0.01f);  // the smoothed peak, not the corner at 20
    e.endEdgeDrag(0, 50);
}

TEST(EnvelopeEdgeDrag, PendingRangeIsAppliedWhenTheDragEnds)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {500, 20}, {1000, 0}});
    e.beginEdgeDrag(true);
    EXPECT_TRUE(e.rangePending());
    e.endEdgeDrag(0, 800);
    EXPECT_FALSE(e.rangePending());
    EXPECT_EQ(e.editDepth(), 0);
    EXPECT_EQ(e.rangeEnd(), 800.0f);
    expectPoints(e.points(), {{0, 0}, {500, 20}, {800, 8}});
}

TEST(EnvelopeEdgeDrag, NestedBracketsAndAnUnbalancedEnd)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {500, 20}, {1000, 0}});
    e.beginEdgeDrag(false);
    e.beginEdgeDrag(false);
    e.endEdgeDrag(0, 1000);
    EXPECT_EQ(e.editDepth(), 1);
    e.setRange(0, 800);  // still inside a drag: cut, not moved
    expectPoints(e.points(), {{0, 0}, {500, 20}, {800, 8}});
    e.endEdgeDrag(0, 800);
    e.endEdgeDrag(0, 800);  // one end too many changes nothing
    EXPECT_EQ(e.editDepth(), 0);
    e.setRange(100, 900);  // outside a drag the points move with the clip again
    expectPoints(e.points(), {{100, 0}, {600, 20}, {900, 8}});
}

TEST(EnvelopeEdgeDrag, AssignRangeStretchesWhateverTheDragState)
{
    Envelope e = envelopeWith(0, 1000, {{0, 0}, {500, 20}, {1000, 0}});
    e.beginEdgeDrag(false);
    e.assignRange(0, 400);
    expectPoints(e.points(), {{0, 0}, {400, 20}, {400, 0}});
    EXPECT_EQ(e.maxX(), 400.0f);
    e.endEdgeDrag(0, 400);
}

// When the drag is over, the envelope's bounds are the clip's, as a project
// read back sets them: a point added later stays inside the clip.
TEST(EnvelopeEdgeDrag, AfterTheDragTheBoundsAreTheClipsEnds)
{
    struct Case {
        const char* edge;
        float start;
        float end;
    };
    for (const Case& c : {Case{"end shrinks", 0, 600}, Case{"start shrinks", 400, 1000},
                          Case{"end grows", 0, 1400}, Case{"start grows", -300, 1000}}) {
        SCOPED_TRACE(c.edge);
        Envelope e = envelopeWith(0, 1000, {{0, 0}, {500, 20}, {1000, 0}});
        e.beginEdgeDrag(false);
        e.setRange(c.start, c.end);
        e.endEdgeDrag(c.start, c.end);
        EXPECT_EQ(e.minX(), c.start);
        EXPECT_EQ(e.maxX(), c.end);
        const LONG last = e.addPoint(5000, 0);
        EXPECT_EQ(e.points()[size_t(last)].x, c.end);
        const LONG first = e.addPoint(-5000, 0);
        EXPECT_EQ(e.points()[size_t(first)].x, c.start);
    }
}

}  // namespace
}  // namespace nuv::test
