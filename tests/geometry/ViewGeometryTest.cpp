// The pure geometry: pixel mapping, view rules, scroll ranges, vertical layout, time.
#include "geometry/ViewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace g = nuv::geometry;

namespace {

constexpr LONG kMin = std::numeric_limits<LONG>::min();
constexpr LONG kMax = std::numeric_limits<LONG>::max();

g::ViewRange view(LONG minPos, LONG maxPos, LONG startView, LONG endView)
{
    return {minPos, maxPos, startView, endView};
}

// A band 800 pixels wide with the default header: x0 = 67, posToX's x1 = 797, xToPos's x1' = 798.
constexpr g::TimeAxis kAxis{0, 800, 62, 1};

}  // namespace

TEST(GeometryMulDiv, RoundsHalvesAwayFromZeroAndAnswersMinusOneOnZeroDivisor)
{
    struct Case {
        int64_t a, b, c, expected;
    };
    const Case cases[] = {
        {10, 3, 4, 8},     {-10, 3, 4, -8},   {10, -3, 4, -8},   {-10, -3, -4, -8}, {10, 3, -4, -8},
        {1, 1, 3, 0},      {2, 1, 3, 1},      {-1, 1, 2, -1},    {1, 1, 2, 1},      {5, 7, 0, -1},
        {0, 7, 0, -1},     {0, 5, 9, 0},
        // 33-bit operands that a 32-bit MulDiv cannot take.
        {int64_t(1) << 32, int64_t(1) << 31, int64_t(1) << 32, int64_t(1) << 31},
        {(int64_t(1) << 32) - 1, 730, (int64_t(1) << 32) - 1, 730},
        // The product needs more than 64 bits; the quotient does not.
        {int64_t(1) << 40, int64_t(1) << 40, int64_t(1) << 30, int64_t(1) << 50},
        // A quotient beyond 64 bits saturates.
        {int64_t(1) << 62, int64_t(1) << 62, 1, std::numeric_limits<int64_t>::max()},
        {-(int64_t(1) << 62), int64_t(1) << 62, 1, std::numeric_limits<int64_t>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g::mulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(GeometryFloorDiv, RoundsTowardNegativeInfinityForEitherSign)
{
    struct Case {
        int64_t value, divisor, expected;
    };
    const Case cases[] = {{7, 2, 3},   {-7, 2, -4},  {7, -2, -4}, {-7, -2, 3},
                          {-8, 2, -4}, {0, 5, 0},    {-1, 50, -1}, {INT64_MAX, 1, INT64_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(g::floorDiv(c.value, c.divisor), c.expected) << c.value << " / " << c.divisor;
}

TEST(GeometryMulDiv, AgreesWithThePlatformMulDivOnThirtyTwoBitOperands)
{
    const int values[] = {0, 1, -1, 2, -3, 7, 99, -1000, 730, 731, 1000000, -1000000, 46341, kMax, kMin + 1};
    for (int a : values)
        for (int b : values)
            for (int c : values) {
                if (c == 0)
                    continue;
                const int64_t wide = g::mulDiv(a, b, c);
                if (wide < kMin || wide > kMax)
                    continue;  // the platform answers -1 on overflow
                EXPECT_EQ(wide, ::MulDiv(a, b, c)) << a << " * " << b << " / " << c;
            }
}

TEST(GeometryBody, InsetAndBodyLeftFollowTheBorderStyle)
{
    EXPECT_EQ(g::bodyInset(bsNone), 1);
    EXPECT_EQ(g::bodyInset(bsSingle), 0);
    EXPECT_EQ(g::bodyInset(bsLowered), 1);
    EXPECT_EQ(g::bodyInset(bsRaised), 1);
    EXPECT_EQ(g::bodyLeft(0, 62, 1), 67);
    EXPECT_EQ(g::bodyLeft(1, 62, 0), 67);
    EXPECT_EQ(g::bodyLeft(10, 100, 1), 115);
}

TEST(GeometryMapping, PosToXAndXToPosOverTheDefaultView)
{
    const auto v = view(0, 1000000, 0, 1000000);
    struct Case {
        LONG pos;
        bool clamp;
        LONG x;
    };
    const Case toX[] = {
        {0, false, 67},      {1000000, false, 797}, {500000, false, 432},  // 67 + 730 / 2
        {-100000, false, -6}, {-100000, true, 67},  {2000000, false, 1527}, {2000000, true, 797},
    };
    for (const Case& c : toX)
        EXPECT_EQ(g::posToX(kAxis, v, c.pos, c.clamp), c.x) << c.pos << " clamp " << c.clamp;

    struct BackCase {
        LONG x;
        bool clamp;
        LONG pos;
    };
    const BackCase toPos[] = {
        {67, false, 0}, {798, false, 1000000}, {432, false, 499316},  // 365e6 / 731 rounded
        {0, false, -91655}, {0, true, 0},      {2000, true, 1000000},
    };
    for (const BackCase& c : toPos)
        EXPECT_EQ(g::xToPos(kAxis, v, c.x, c.clamp), c.pos) << "x " << c.x << " clamp " << c.clamp;
}

TEST(GeometryMapping, BorderStyleSingleWidensTheAxisByOnePixelEachSide)
{
    const g::TimeAxis single{0, 800, 62, 0};  // x0 = 66, x1 = 798, x1' = 799
    const auto v = view(0, 1000000, 0, 1000000);
    EXPECT_EQ(g::posToX(single, v, 0, false), 66);
    EXPECT_EQ(g::posToX(single, v, 1000000, false), 798);
    EXPECT_EQ(g::xToPos(single, v, 799, false), 1000000);
    EXPECT_EQ(g::posLenToPixels(single, v, 1000000), 733);
}

TEST(GeometryMapping, ZeroLengthViewMapsEverythingToOnePlace)
{
    const auto v = view(0, 1000000, 500, 500);
    for (LONG pos : {0, 500, 1000000})
        EXPECT_EQ(g::posToX(kAxis, v, pos, false), 66);
    for (LONG x : {0, 67, 500, 798})
        EXPECT_EQ(g::xToPos(kAxis, v, x, false), 500);
    EXPECT_EQ(g::posLenToPixels(kAxis, v, 1000), -1);
}

TEST(GeometryMapping, WholeThirtyTwoBitRangeDoesNotWrap)
{
    // EndView - StartView is 2^32 - 1 here: it does not fit in 32 bits.
    const auto v = view(kMin, kMax, kMin, kMax);
    EXPECT_EQ(g::posToX(kAxis, v, kMin, false), 67);
    EXPECT_EQ(g::posToX(kAxis, v, kMax, false), 797);
    EXPECT_EQ(g::posToX(kAxis, v, 0, false), 432);
    EXPECT_EQ(g::xToPos(kAxis, v, 67, false), kMin);
    EXPECT_EQ(g::xToPos(kAxis, v, 798, false), kMax);
    EXPECT_EQ(g::posLenToPixels(kAxis, v, kMax), 365);
    // A pixel far right of a one-frame view saturates instead of wrapping.
    const auto narrow = view(kMin, kMax, 0, 1);
    EXPECT_EQ(g::posToX(kAxis, narrow, kMax, false), kMax);
    EXPECT_EQ(g::posToX(kAxis, narrow, kMin, false), kMin);
    EXPECT_EQ(g::xToPos(kAxis, view(kMin, kMax, kMax - 1, kMax), 700000, true), kMax);
}

TEST(GeometryMapping, RoundTripStaysWithinOnePixelsWorth)
{
    const g::ViewRange views[] = {view(0, 1000000, 0, 1000000), view(0, 1000000, 123, 4567),
                                  view(-5000, 5000, -5000, 5000), view(kMin, kMax, kMin, kMax)};
    for (const auto& v : views) {
        // Each direction rounds by half a pixel, and the two use axes one pixel apart.
        const int64_t perPixel = 2 * (v.viewLength() / (kAxis.right - 2 - kAxis.inset - kAxis.x0()) + 1);
        for (int step = 0; step <= 64; ++step) {
            const LONG pos = LONG(v.startView + v.viewLength() * step / 64);
            const LONG back = g::xToPos(kAxis, v, g::posToX(kAxis, v, pos, false), false);
            EXPECT_LE(std::llabs(int64_t(back) - pos), perPixel) << pos << " in " << v.startView << ".." << v.endView;
        }
    }
}

TEST(GeometryMapping, PosLenToPixels)
{
    const auto v = view(0, 1000000, 0, 1000000);
    EXPECT_EQ(g::posLenToPixels(kAxis, v, 1000000), 731);
    EXPECT_EQ(g::posLenToPixels(kAxis, v, 1000), 1);
    EXPECT_EQ(g::posLenToPixels(kAxis, v, 500), 0);
    EXPECT_EQ(g::posLenToPixels(kAxis, v, -1000000), -731);
}

TEST(GeometryView, MinimumSpan)
{
    struct Case {
        bool fullZoom;
        int64_t width;
        double rate;
        double span;
    };
    const Case cases[] = {
        {false, 800, 48000.0, 76800.0}, {false, 800, 25.0, 40.0},     {false, 0, 192000.0, 307200.0},
        {false, 800, 1.0, 1.6},         {true, 800, 25.0, 20.0},      {true, 800, 48000.0, 160.0},
        {true, 800, 100.0, 20.0},       {true, 800, 100.5, 160.0},    {true, 803, 48000.0, 160.0},
        // Never below one frame: a narrow (or unknown) axis would allow a zero-length view.
        {false, 800, 0.01, 1.0},        {true, 4, 48000.0, 1.0},      {true, -67, 48000.0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(g::minimumSpan(c.fullZoom, c.width, c.rate), c.span)
            << c.fullZoom << " " << c.width << " " << c.rate;
}

TEST(GeometryView, ApplyViewRange)
{
    struct Case {
        LONG minPos, maxPos;
        int64_t s, e;
        double span;
        LONG start, end;
    };
    const Case cases[] = {
        {0, 1000000, 0, 10, 76800, 0, 76800},
        {0, 1000000, 1000000 - 10, 1000000, 76800, 1000000 - 76800, 1000000},
        {0, 1000000, 100, 101, 20, 100, 120},
        {0, 1000000, 100, 101, 160, 100, 260},
        {0, 1000000, 250000, 750000, 76800, 250000, 750000},
        {0, 1000000, -500, 2000000, 76800, 0, 1000000},
        // Clamped below the span at the start of the range: widened again.
        {0, 1000000, -100, -50, 76800, 0, 76800},
        {0, 1000000, -15000, 35000, 76800, 0, 76800},
        // A reversed request is shorter than any span and is widened from its start.
        {0, 1000000, 600000, 100000, 76800, 600000, 676800},
        // A range shorter than the span: the whole range.
        {0, 1000, 10, 20, 76800, 0, 1000},
        {500, 1000, -5000, -4000, 76800, 500, 1000},
        // A request wholly outside the range still keeps the minimum span.
        {0, 1000000, 5000000, 6000000, 76800, 1000000 - 76800, 1000000},
        {0, 1000000, -5000000, -4000000, 76800, 0, 76800},
        // Near the ends of the 32-bit range, where start + span overflows 32 bits.
        {kMin, kMax, int64_t(kMax) - 10, kMax, 76800, kMax - 76800, kMax},
        {kMin, kMax, kMin, int64_t(kMin) + 5, 76800, kMin, kMin + 76800},
        {kMin, kMax, int64_t(kMin) * 2, int64_t(kMax) * 2, 76800, kMin, kMax},
        // An absurd span (huge frame rate) yields the whole range.
        {0, 1000000, 0, 10, 1e300, 0, 1000000},
        {0, 1000000, 0, 10, std::nan(""), 0, 10},
    };
    for (const Case& c : cases) {
        const auto result = g::applyViewRange(view(c.minPos, c.maxPos, 0, 0), {c.s, c.e}, c.span);
        EXPECT_EQ(result.startView, c.start) << c.s << ".." << c.e << " span " << c.span;
        EXPECT_EQ(result.endView, c.end) << c.s << ".." << c.e << " span " << c.span;
        EXPECT_EQ(result.minPos, c.minPos);
        EXPECT_EQ(result.maxPos, c.maxPos);
    }
}

TEST(GeometryView, ZoomTargets)
{
    const auto full = view(0, 1000000, 0, 1000000);
    struct Case {
        LONG a, c;
        int64_t start, end;
    };
    const Case in[] = {
        {500000, 500000, 250000, 750000},  // a point: half the length around it
        {500000, 500009, 250000, 750000},  // shorter than 10: still around a
        {500009, 500000, 250009, 750009},
        {500000, 500010, 500000, 500010},  // 10 or longer: the selection itself
        {100000, 200000, 100000, 200000},
        {200000, 100000, 100000, 200000},
        {0, 0, -250000, 250000},
    };
    for (const Case& c : in) {
        const auto target = g::zoomInTarget(full, c.a, c.c);
        EXPECT_EQ(target.start, c.start) << c.a << ", " << c.c;
        EXPECT_EQ(target.end, c.end) << c.a << ", " << c.c;
    }

    const auto out = g::zoomOutTarget(view(0, 1000000, 250000, 750000));
    EXPECT_EQ(out.start, 0);
    EXPECT_EQ(out.end, 1000000);
    const auto odd = g::zoomOutTarget(view(0, 1000000, 0, 5));
    EXPECT_EQ(odd.start, -2);
    EXPECT_EQ(odd.end, 7);
    // Twice the whole 32-bit range: beyond 32 bits before the clamp.
    const auto wide = g::zoomOutTarget(view(kMin, kMax, kMin, kMax));
    EXPECT_EQ(wide.start, int64_t(kMin) - (int64_t(kMax) - kMin) / 2);
    EXPECT_EQ(wide.end, int64_t(kMax) + (int64_t(kMax) - kMin) / 2);
    const auto clamped = g::applyViewRange(view(kMin, kMax, kMin, kMax), wide, 76800);
    EXPECT_EQ(clamped.startView, kMin);
    EXPECT_EQ(clamped.endView, kMax);

    const auto zoomFull = g::zoomFullTarget(view(-7, 99, 3, 4));
    EXPECT_EQ(zoomFull.start, -7);
    EXPECT_EQ(zoomFull.end, 99);
}

TEST(GeometryView, ZoomInThenOutRestoresTheDefaultView)
{
    auto v = view(0, 1000000, 0, 1000000);
    v = g::applyViewRange(v, g::zoomInTarget(v, 500000, 500000), 76800);
    EXPECT_EQ(v.startView, 250000);
    EXPECT_EQ(v.endView, 750000);
    v = g::applyViewRange(v, g::zoomOutTarget(v), 76800);
    EXPECT_EQ(v.startView, 0);
    EXPECT_EQ(v.endView, 1000000);
}

TEST(GeometryView, MoveCursorPaging)
{
    const auto v = view(0, 1000000, 0, 100000);
    EXPECT_FALSE(g::moveCursorPage(v, 50000));
    EXPECT_FALSE(g::moveCursorPage(v, 100000));
    auto next = g::moveCursorPage(v, 100001);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, 100000);
    EXPECT_EQ(next->end, 200000);

    // The page would run past MaxPos: SetViewRange clamps its end.
    next = g::moveCursorPage(view(0, 1000000, 850000, 950000), 960000);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, 950000);
    EXPECT_EQ(next->end, 1050000);

    // Already at the last page: the page that ends at MaxPos.
    next = g::moveCursorPage(view(0, 1000000, 900000, 1000000), 1000005);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, 900000);
    EXPECT_EQ(next->end, 1000000);

    // A view left beyond a reduced MaxPos is pulled back by its overhang.
    next = g::moveCursorPage(view(0, 500000, 0, 1000000), 1000001);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, -500000);
    EXPECT_EQ(next->end, 500000);

    next = g::moveCursorPage(view(kMin, kMax, kMin, kMax - 1), kMax);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, int64_t(kMax) - 1);
    EXPECT_EQ(next->end, int64_t(kMax) - 1 + (int64_t(kMax) - 1 - kMin));
}

TEST(GeometryHScroll, Height)
{
    const auto whole = view(0, 1000000, 0, 1000000);
    const auto part = view(0, 1000000, 0, 500000);
    const auto startCut = view(0, 1000000, 10, 1000000);
    struct Case {
        bool scrollVisible;
        LONG width;
        ScrollVisibleType visible;
        g::ViewRange v;
        LONG height;
    };
    const Case cases[] = {
        {false, 16, vtAuto, whole, 0}, {true, 16, vtNo, whole, 16},   {true, 16, vtAuto, whole, 16},
        {false, 16, vtAuto, part, 16}, {false, 16, vtAuto, startCut, 16}, {false, 16, vtNo, part, 0},
        {false, 20, vtYes, whole, 20}, {false, 0, vtYes, part, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g::hScrollHeight(c.scrollVisible, c.width, c.visible, c.v), c.height)
            << c.scrollVisible << " " << c.visible << " " << c.v.startView << ".." << c.v.endView;
}

TEST(GeometryHScroll, RangePositionAndTheViewAPositionShows)
{
    const auto v = view(1000, 2000, 1500, 1800);
    const auto range = g::hScrollRange(v);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 700);
    EXPECT_DOUBLE_EQ(range.pageRatio, 0.3);
    EXPECT_EQ(g::hScrollPosition(v), 500);

    const auto same = g::viewAtHScrollPosition(v, 500);
    EXPECT_EQ(same.startView, 1500);
    EXPECT_EQ(same.endView, 1800);
    const auto last = g::viewAtHScrollPosition(v, 700);
    EXPECT_EQ(last.startView, 1700);
    EXPECT_EQ(last.endView, 2000);

    // The whole 32-bit range: 2^32 - 1 long, more than a LONG holds.
    const auto wide = view(kMin, kMax, kMin, kMin + 100);
    const auto wideRange = g::hScrollRange(wide);
    EXPECT_EQ(wideRange.maximum, int64_t(kMax) - kMin - 100);
    const auto end = g::viewAtHScrollPosition(wide, wideRange.maximum);
    EXPECT_EQ(end.startView, kMax - 100);
    EXPECT_EQ(end.endView, kMax);

    // A view longer than the range (MaxPos reduced): the bar has no room.
    const auto longView = g::hScrollRange(view(0, 500, 0, 1000));
    EXPECT_EQ(longView.maximum, 0);
    EXPECT_DOUBLE_EQ(longView.pageRatio, 1.0);
}

TEST(GeometryVertical, FixedBlockTopsAndCover)
{
    const std::vector<LONG> heights(5, 60);
    g::LineStack stack{heights, 2, 100};
    EXPECT_EQ(stack.fixedHeight(), 120);
    EXPECT_EQ(g::lineTop(stack, 0), 0);  // fixed lines never scroll
    EXPECT_EQ(g::lineTop(stack, 1), 60);
    EXPECT_EQ(g::lineTop(stack, 2), 20);
    EXPECT_EQ(g::lineTop(stack, 4), 140);
    EXPECT_EQ(g::totalLinesHeight(stack), 300);

    // Covered by the fixed block [0, 120): entirely (hidden) or from the top (partly).
    struct Case {
        SHORT fixedLines;
        int64_t offset;
        size_t index;
        bool partly, hidden;
    };
    const Case cases[] = {
        {2, 100, 1, false, false},  // a fixed line
        {2, 100, 2, true, true},    // [20, 80)
        {2, 100, 3, true, false},   // [80, 140)
        {2, 100, 4, false, false},  // [140, 200)
        {2, 150, 4, true, false},   // [90, 150)
        {2, 150, 3, true, true},    // [30, 90)
        {1, 100, 2, true, false},   // [20, 80) under a block of 60
        {1, 150, 2, true, true},    // [-30, 30)
        {1, 0, 1, false, false},    // [60, 120): just below the block
    };
    for (const Case& c : cases) {
        const g::LineStack s{heights, c.fixedLines, c.offset};
        EXPECT_EQ(g::partlyUnderFixed(s, c.index), c.partly) << c.fixedLines << "/" << c.offset << "/" << c.index;
        EXPECT_EQ(g::hiddenUnderFixed(s, c.index), c.hidden) << c.fixedLines << "/" << c.offset << "/" << c.index;
    }
}

TEST(GeometryVertical, FixedLinesOutOfRange)
{
    const std::vector<LONG> heights{60, 70, 80};
    // More fixed lines than lines: all fixed, none scrolled or covered.
    g::LineStack all{heights, 10, 50};
    EXPECT_EQ(all.fixedCount(), 3u);
    EXPECT_EQ(all.fixedHeight(), 210);
    EXPECT_EQ(g::lineTop(all, 2), 130);
    EXPECT_FALSE(g::partlyUnderFixed(all, 2));
    // A negative FixedLines fixes nothing; the block then has height 0, so a
    // line scrolled across the top edge counts as partly under it.
    g::LineStack none{heights, -3, 50};
    EXPECT_EQ(none.fixedCount(), 0u);
    EXPECT_EQ(none.fixedHeight(), 0);
    EXPECT_EQ(g::lineTop(none, 0), -50);
    EXPECT_TRUE(g::partlyUnderFixed(none, 0));
    EXPECT_FALSE(g::hiddenUnderFixed(none, 0));
    EXPECT_FALSE(g::partlyUnderFixed(none, 1));
}

TEST(GeometryVertical, VisibleLineRange)
{
    const std::vector<LONG> five(5, 60);
    const std::vector<LONG> mixed{40, 200, 30, 30, 100};
    struct Case {
        const std::vector<LONG>* heights;
        SHORT fixedLines;
        int64_t offset;
        int64_t clientHeight;
        LONG s, h;
        size_t first, end;
    };
    const Case cases[] = {
        {&five, 0, 0, 400, 24, 0, 0, 5},    // everything fits
        {&five, 0, 0, 324, 24, 0, 0, 5},    // exactly fits
        {&five, 0, 0, 200, 24, 16, 0, 3},   // bottoms 84, 144, 204 >= 200
        {&five, 0, 100, 200, 24, 16, 1, 5}, // bottoms -16, 44, 104, 164, 224
        {&five, 0, 200, 200, 24, 16, 2, 5}, // nothing reaches the bottom
        {&five, 0, 400, 200, 24, 16, 5, 5}, // scrolled past every line
        {&five, 2, 200, 200, 24, 16, 0, 5}, // fixed lines are never above the top
        {&mixed, 0, 70, 150, 24, 0, 1, 2},  // a tall line reaches the bottom alone
        {&mixed, 0, 0, 64, 24, 0, 0, 1},    // the first line's bottom is the client height
    };
    for (const Case& c : cases) {
        const g::LineStack stack{*c.heights, c.fixedLines, c.offset};
        const auto range = g::visibleLineRange(stack, c.clientHeight, c.s, c.h);
        EXPECT_EQ(range.first, c.first) << "offset " << c.offset << " height " << c.clientHeight;
        EXPECT_EQ(range.end, c.end) << "offset " << c.offset << " height " << c.clientHeight;
    }
    const g::LineStack empty{{}, 0, 0};
    const auto range = g::visibleLineRange(empty, 10, 24, 16);
    EXPECT_EQ(range.first, 0u);
    EXPECT_EQ(range.end, 0u);
}

TEST(GeometryVertical, VerticalBar)
{
    EXPECT_TRUE(g::vScrollShown(vtAuto, 300, 160));
    EXPECT_FALSE(g::vScrollShown(vtAuto, 160, 160));
    EXPECT_TRUE(g::vScrollShown(vtYes, 100, 160));
    EXPECT_FALSE(g::vScrollShown(vtNo, 300, 160));

    auto range = g::vScrollRange(300, 160);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 140);
    EXPECT_DOUBLE_EQ(range.pageRatio, 160.0 / 300.0);
    range = g::vScrollRange(100, 160);
    EXPECT_EQ(range.maximum, 0);
    EXPECT_DOUBLE_EQ(range.pageRatio, 1.0);
}

TEST(GeometryVertical, ScrollIntoView)
{
    struct Case {
        int64_t position, top, height, region, expected;
    };
    const Case cases[] = {
        {40, 200, 60, 160, 140},  // below: its bottom meets the region's bottom
        {40, -30, 60, 160, 10},   // above: its top meets the region's top
        {40, 50, 60, 160, 40},    // inside: unchanged
        {40, 100, 60, 160, 40},   // bottom exactly at the edge
        {0, 10, 200, 160, 50},    // taller than the region: bottom-aligned
    };
    for (const Case& c : cases)
        EXPECT_EQ(g::scrollIntoView(c.position, c.top, c.height, c.region), c.expected) << "top " << c.top;
}

TEST(GeometryTime, FrameToTimeAndBack)
{
    struct Case {
        LONG value;
        double rate;
        LONG expected;
    };
    const Case toTime[] = {
        {48000, 48000.0, 1000},     {47, 48000.0, 0},          {-47, 48000.0, 0},
        {-48000, 48000.0, -1000},   {kMax, 48000.0, 44739242}, {kMin, 48000.0, -44739242},
        {1, 0.01, 100000},          {25, 25.0, 1000},          {1, 192000.0, 0},
        {kMax, 0.01, kMin},         {kMin, 0.01, kMin},        {1000000, 0.5, 2000000000},
        {1100000, 0.5, kMin},
        {100, std::nan(""), kMin},
    };
    for (const Case& c : toTime)
        EXPECT_EQ(g::frameToTime(c.value, c.rate), c.expected) << c.value << " at " << c.rate;

    const Case toFrame[] = {
        {1000, 48000.0, 48000}, {1, 44100.0, 44},          {-1, 48000.0, -48},     {-1, 44100.0, -44},
        {1000, 25.0, 25},       {999, 25.0, 24},           {kMax, 192000.0, kMin}, {kMin, 0.01, -21474},
        {kMax, 2000.0, kMin},   {2000000, 1000000.0, 2000000000}, {0, 0.01, 0},
    };
    for (const Case& c : toFrame)
        EXPECT_EQ(g::timeToFrame(c.value, c.rate), c.expected) << c.value << " at " << c.rate;
}
