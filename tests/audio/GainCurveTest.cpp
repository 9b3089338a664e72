// Gains per position: straight segments, Bezier-smoothed corners and the
// two-way low-pass filter.
#include "EnvelopeFixture.h"

#include "audio/GainCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nuv::test {
namespace {

// Checks how an envelope's points become one gain per timeline position, where a level of -20 to
// 20 maps to a gain of -1 to 1. Most tests build an envelope, pick its type and read a run through
// this helper; type 0 is straight, 1 smooths corners and 2 filters the straight gains. Others call
// smoothCorners and lowPassBothWays directly to pin down their point layout and edge behaviour.
// The filtered result is also compared with a separate double-precision implementation.
std::vector<float> gains(const Envelope& e, int64_t first, std::size_t count)
{
    // -99 lies far outside the gain range, so a position that fillGains leaves unwritten fails the
    // comparison.
    std::vector<float> out(count, -99.0f);
    e.fillGains(first, out);
    return out;
}

TEST(GainCurve, NewEnvelopeGivesZeroGainForEveryType)
{
    // Type 7 has no curve of its own in these tests and must still give zero gain; the run starts
    // at -100 to include positions before the first point.
    for (SHORT type : {0, 1, 2, 7}) {
        Envelope e;
        e.setType(type);
        const std::vector<float> g = gains(e, -100, 300);
        EXPECT_TRUE(std::all_of(g.begin(), g.end(), [](float v) { return v == 0.0f; })) << "type " << type;
    }
}

TEST(GainCurve, StraightInterpolatesAndHoldsTheEnds)
{
    // Two points at the same x make a step.
    const Envelope e = envelopeWith(100, 400, {{100, -20}, {200, 20}, {300, 0}, {300, 10}, {400, 10}});
    struct Case {
        int64_t position;
        float gain;
    };
    // Gain is the level divided by 20. At 175, three quarters of the way from -20 to 20, the level
    // is 10 and the gain 0.5; at 299 it is 0.2 and 0.01.
    const Case cases[] = {
        {50, -1.0f},    // before the first point: its level
        {100, -1.0f},   {150, 0.0f}, {175, 0.5f}, {200, 1.0f}, {250, 0.5f},
        {299, 0.01f},   // just before the step
        {300, 0.5f},    // at the step: the later of the two points
        {400, 0.5f},    // the last point and beyond
        {100000, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gains(e, c.position, 1)[0], c.gain, 1e-6f) << "position " << c.position;
    // A run gives the same values as single requests.
    const std::vector<float> run = gains(e, 50, 400);
    for (const Case& c : cases) {
        // The run covers positions 50 to 449, so the case at 100000 has no entry in it.
        if (c.position < 450) {
            EXPECT_EQ(run[static_cast<std::size_t>(c.position - 50)], gains(e, c.position, 1)[0]);
        }
    }
}

TEST(GainCurve, StraightStaysExactFarAlongTheTimeline)
{
    // Positions beyond 2^24 are not representable as floats one by one.
    const int64_t start = 40'000'000;
    // Floats of this size are 4 apart. Both ends are multiples of 4 and stay exact, but a position
    // turned into a float before subtracting the start could be off by 2, a gain error of 0.04
    // against the 1e-5 allowed.
    const Envelope e = envelopeWith(40'000'000.0f, 40'000'100.0f, {{40'000'000.0f, -20}, {40'000'100.0f, 20}});
    const std::vector<float> g = gains(e, start, 100);
    for (std::size_t i = 0; i < g.size(); ++i)
        EXPECT_NEAR(g[i], -1.0f + 2.0f * static_cast<float>(i) / 100.0f, 1e-5f) << i;
}

TEST(GainCurve, BezierCornerExample)
{
    const std::vector<EnvelopePoint> points = {{0, -20}, {50, 20}, {100, -20}};
    const std::vector<EnvelopePoint> curve = audio::smoothCorners(points, 32);
    // One corner gives 32 samples, plus the two original end points.
    ASSERT_EQ(curve.size(), 34u);
    EXPECT_EQ(curve.front(), points.front());
    EXPECT_EQ(curve.back(), points.back());
    EXPECT_TRUE(std::is_sorted(curve.begin(), curve.end(), [](auto& a, auto& b) { return a.x < b.x; }));
    // The corner's own curve runs from midpoint to midpoint.
    EXPECT_THAT(curve[1], PointNear(EnvelopePoint{25, 0}, 1e-5f));
    EXPECT_THAT(curve[32], PointNear(EnvelopePoint{75, 0}, 1e-5f));
    // The numbers fit a cubic with both inner control points on the corner. With 32 samples the
    // middle is not hit: this one is at t = 15/31, where 20 * 3 * t * (1 - t) is about 14.98, and
    // the next mirrors it.
    EXPECT_THAT(curve[16], PointNear(EnvelopePoint{49.39f, 14.98f}, 0.01f));
    EXPECT_THAT(curve[17], PointNear(EnvelopePoint{50.61f, 14.98f}, 0.01f));

    const Envelope smoothed = envelopeWith(0, 100, {{0, -20}, {50, 20}, {100, -20}}, 1);
    EXPECT_NEAR(gains(smoothed, 50, 1)[0], 14.98f / 20.0f, 1e-3f);
    const Envelope straight = envelopeWith(0, 100, {{0, -20}, {50, 20}, {100, -20}}, 0);
    EXPECT_NEAR(gains(straight, 50, 1)[0], 1.0f, 1e-6f);
}

TEST(GainCurve, BezierNeedsThreePoints)
{
    // Without an interior point there is no corner to round, so type 1 falls back to the straight
    // line: level -10 at position 25, gain -0.5.
    const Envelope e = envelopeWith(0, 100, {{0, -20}, {100, 20}}, 1);
    EXPECT_NEAR(gains(e, 25, 1)[0], -0.5f, 1e-6f);
    const std::vector<EnvelopePoint> two = {{0, 1}, {5, 2}};
    EXPECT_EQ(audio::smoothCorners(two, 32), two);
}

TEST(GainCurve, SmoothedCurveKeepsEveryCornerAndEnd)
{
    const std::vector<EnvelopePoint> points = {{0, 0}, {10, 20}, {30, -20}, {35, 5}, {90, 0}};
    const std::vector<EnvelopePoint> curve = audio::smoothCorners(points, 4);
    ASSERT_EQ(curve.size(), 3u * 4u + 2u);
    // Corner i runs from the midpoint before it (s = 0) to the midpoint after it (s = 3).
    EXPECT_THAT(curve[1], PointNear(EnvelopePoint{5, 10}, 1e-5f));
    EXPECT_THAT(curve[4], PointNear(EnvelopePoint{20, 0}, 1e-5f));
    // Neighbouring corners share a midpoint, which is stored twice: as the last sample of one and
    // the first of the next. Code walking the curve must cope with a segment of zero width.
    EXPECT_THAT(curve[5], PointNear(EnvelopePoint{20, 0}, 1e-5f));
    EXPECT_THAT(curve[12], PointNear(EnvelopePoint{62.5f, 2.5f}, 1e-5f));
}

// Straightforward two-way filter on separate arrays, for comparison.
std::vector<double> referenceFilter(const std::vector<double>& x)
{
    // 32 and 1024 are the values the tests below pass to lowPassBothWays; changing one side alone
    // breaks the comparison.
    const double w = std::numbers::pi * 32.0 / 1024.0;
    const double alpha = std::sin(w) / (2 * 0.3);
    // b0 + b1 + b2 equals a0 + a1 + a2, so a constant input passes at its own level.
    const double b0 = (1 - std::cos(w)) / 2, b1 = 1 - std::cos(w), b2 = b0;
    const double a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
    auto run = [&](const std::vector<double>& in) {
        std::vector<double> y(in);
        // The first two outputs are copies of the input, as the recursion needs two earlier
        // values. Starting from zeros instead would bend the beginning of every run.
        for (std::size_t n = 2; n < in.size(); ++n)
            y[n] = (b0 * in[n] + b1 * in[n - 1] + b2 * in[n - 2] - a1 * y[n - 1] - a2 * y[n - 2]) / a0;
        return y;
    };
    const std::vector<double> forward = run(x);
    // The second pass filters the reversed input, not the result of the first. Averaging the two
    // cancels their opposite delays; chaining them would give a different curve.
    std::vector<double> reversed(x.rbegin(), x.rend());
    std::vector<double> backward = run(reversed);
    std::reverse(backward.begin(), backward.end());
    std::vector<double> out(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        out[i] = (forward[i] + backward[i]) / 2;
    return out;
}

TEST(GainCurve, FilteredMatchesTheTwoWayBiquad)
{
    const Envelope e = envelopeWith(0, 3000, {{0, -20}, {700, 20}, {701, -10}, {2200, 15}, {3000, 0}}, 2);
    const std::vector<float> filtered = gains(e, -50, 3100);
    Envelope straight = e;
    straight.setType(0);
    // The reference must see the same run as the filtered request, because the recursion starts at
    // the first value of the run. Index i stands for position i - 50.
    const std::vector<float> raw = gains(straight, -50, 3100);
    const std::vector<double> expected = referenceFilter(std::vector<double>(raw.begin(), raw.end()));
    for (std::size_t i = 0; i < filtered.size(); ++i)
        ASSERT_NEAR(filtered[i], expected[i], 2e-4) << "value " << i;
    // The step at 700 is smoothed over many positions.
    EXPECT_LT(filtered[750], 0.9f);
    // Index 750 is position 700, where the straight gain is 1.0 before dropping to -0.5 at 701;
    // the filtered value has to lie between them.
    EXPECT_GT(filtered[750], -0.5f);
}

TEST(GainCurve, FilterKeepsShortRunsAndConstantsAndIsSymmetric)
{
    // Shared by runs of 1, 2, 500 and 301 values, so what an earlier call left in it must not
    // affect the next result.
    std::vector<float> scratch;
    for (std::vector<float> run : {std::vector<float>{0.25f}, std::vector<float>{0.25f, -0.75f}}) {
        const std::vector<float> before = run;
        audio::lowPassBothWays(run, 32, 1024, scratch);
        EXPECT_EQ(run, before);
    }
    std::vector<float> flat(500, 0.375f);
    audio::lowPassBothWays(flat, 32, 1024, scratch);
    for (float v : flat)
        ASSERT_NEAR(v, 0.375f, 1e-5f);
    // A symmetric input gives a symmetric output.
    std::vector<float> bump(301);
    // The raised part covers 101 to 199, centred on 150, the middle of 301 values; a shifted bound
    // would make the input itself asymmetric.
    for (std::size_t i = 0; i < bump.size(); ++i)
        bump[i] = (i > 100 && i < 200) ? 1.0f : -1.0f;
    audio::lowPassBothWays(bump, 32, 1024, scratch);
    for (std::size_t i = 0; i < bump.size(); ++i)
        ASSERT_NEAR(bump[i], bump[bump.size() - 1 - i], 1e-5f) << i;
}

TEST(GainCurve, FilteredShortRequestsAreStraight)
{
    const Envelope filtered = envelopeWith(0, 100, {{0, -20}, {40, 20}, {100, 0}}, 2);
    const Envelope straight = envelopeWith(0, 100, {{0, -20}, {40, 20}, {100, 0}}, 0);
    // One or two values only seed the recursion and come back unfiltered, so the gain that type 2
    // gives for a position depends on the run requested around it.
    for (std::size_t n : {1u, 2u})
        EXPECT_EQ(gains(filtered, 30, n), gains(straight, 30, n));
}

}  // namespace
}  // namespace nuv::test
