// The scale's label texts and where its ticks and labels fall.
#include "render/ScaleTicks.h"
#include "render/ScaleTimeFormat.h"

#include <gtest/gtest.h>

#include <nuv/BstrUtf8.h>

namespace nuv::render {
namespace {

namespace g = geometry;

std::string text(const std::u16string& value) { return Utf8FromUtf16(value); }

TEST(ScaleTimeFormat, EveryFormatSplitsTheTimeAsItsFieldsSay)
{
    struct Case {
        ScaleType type;
        const char* at3723456;
        const char* at5000;
        const char* at59999;
    };
    const Case cases[] = {
        {stTime1, "1:02:03.4", "0:00:05.0", "0:00:59.9"},
        {stTime2, "1:02:03", "0:00:05", "0:00:59"},
        {stTime3, "62:03.4", "0:05.0", "0:59.9"},
        {stTime4, "62:03", "0:05", "0:59"},
        {stTime5, "3723.4", "5.0", "59.9"},
        {stTime6, "3723", "5", "59"},
        {stTime7, "3723456", "5000", "59999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(text(formatScaleTime(3723456, c.type)), c.at3723456);
        EXPECT_EQ(text(formatScaleTime(5000, c.type)), c.at5000);
        EXPECT_EQ(text(formatScaleTime(59999, c.type)), c.at59999);
    }
}

TEST(ScaleTimeFormat, NegativeTimesCarryOneMinusSignAndTypesWithoutAFormatAreEmpty)
{
    EXPECT_EQ(text(formatScaleTime(-1500, stTime1)), "-0:00:01.5");
    EXPECT_EQ(text(formatScaleTime(-3723456, stTime4)), "-62:03");
    EXPECT_EQ(text(formatScaleTime(INT32_MIN, stTime7)), "-2147483648");
    EXPECT_EQ(text(formatScaleTime(5000, stFrame)), "");
    EXPECT_EQ(text(formatScaleTime(5000, static_cast<ScaleType>(8))), "");
    EXPECT_EQ(text(formatScaleTime(5000, static_cast<ScaleType>(-1))), "");
}

TEST(ScaleTimeFormat, LabelsAndTheSampleLabel)
{
    // A frame label is the position; a time label the position's milliseconds.
    EXPECT_EQ(text(scaleLabel(123456, stFrame, 48000.0)), "123456");
    EXPECT_EQ(text(scaleLabel(72000, stTime1, 48000.0)), "0:00:01.5");
    EXPECT_EQ(text(scaleLabel(-47, stTime7, 48000.0)), "0");  // FrameToTime truncates toward zero
    EXPECT_EQ(text(scaleLabel(250, stTime6, 25.0)), "10");
    EXPECT_EQ(text(scaleSampleLabel(1000000, stFrame)), "1000000");
    EXPECT_EQ(text(scaleSampleLabel(1000000, stTime1)), "0:00:00.0");
    EXPECT_EQ(text(scaleSampleLabel(1000000, stTime3)), "0:00.0");
}

// A band of 0 ... 1072 with the default header: x0 = 67, W = 1003, n = 200.
constexpr g::TimeAxis kAxis{0, 1072, 62, 1};

TEST(ScaleTicks, AThousandPixelAxisOverAMillionFramesTicksEvery5000AndLabelsBySampleWidth)
{
    const g::ViewRange view{0, 1000000, 0, 1000000};
    // Ten steps span MulDiv(50000, 1072 - 1 - 1 - 67, 10^6) = 50 pixels.
    struct Case {
        int sampleWidth;
        int64_t interval;
    };
    for (const Case& c : {Case{0, 10}, Case{45, 10}, Case{46, 20}, Case{90, 20}, Case{91, 30}}) {
        SCOPED_TRACE(c.sampleWidth);
        const ScaleTickPlan plan = planScaleTicks(kAxis, view, c.sampleWidth);
        EXPECT_EQ(plan.step, 5000);
        EXPECT_EQ(plan.labelInterval, c.interval);
    }
    const ScaleTickPlan plan = planScaleTicks(kAxis, view, 40);
    ASSERT_EQ(plan.ticks.size(), 200u);  // 0, 5000, ... 995000
    for (size_t k = 0; k < plan.ticks.size(); ++k) {
        EXPECT_EQ(plan.ticks[k].position, int64_t(k) * 5000);
        EXPECT_EQ(plan.ticks[k].x, 67 + g::mulDiv(int64_t(k) * 5000, 1003, 1000000));
        EXPECT_EQ(plan.ticks[k].major, k % 10 == 0);
    }
}

TEST(ScaleTicks, TicksStartAtTheMultipleOfTheStepAtOrBelowTheViewAndStayInsideTheBand)
{
    // View 12345 ... 512345: step 2500; the first multiple at or below is
    // 10000, which maps left of x0 - 1 and is left out.
    const ScaleTickPlan plan = planScaleTicks(kAxis, {0, 1000000, 12345, 512345}, 40);
    ASSERT_EQ(plan.step, 2500);
    ASSERT_FALSE(plan.ticks.empty());
    EXPECT_EQ(plan.ticks.front().position, 12500);
    EXPECT_EQ(plan.ticks.back().position, 510000);
    for (const ScaleTick& tick : plan.ticks) {
        EXPECT_GT(tick.x, 66);
        EXPECT_LT(tick.x, 1072);
        EXPECT_EQ(tick.major, (tick.position / 2500) % plan.labelInterval == 0);
    }

    // Negative positions: labels still fall on multiples of M steps.
    const ScaleTickPlan before = planScaleTicks(kAxis, {-1000000, 0, -500000, 500000}, 40);
    for (const ScaleTick& tick : before.ticks)
        EXPECT_EQ(tick.major, (tick.position / before.step) % before.labelInterval == 0) << tick.position;
}

TEST(ScaleTicks, NarrowAxesShortAndEmptyViews)
{
    // Fewer than 5 pixels of axis: no ticks at all.
    EXPECT_TRUE(planScaleTicks({0, 73, 62, 1}, {0, 1000, 0, 1000}, 40).ticks.empty());
    EXPECT_EQ(planScaleTicks({0, 73, 62, 1}, {0, 1000, 0, 1000}, 40).step, 0);
    // A view shorter than the number of tick slots steps by 1 frame.
    const ScaleTickPlan shortView = planScaleTicks(kAxis, {0, 1000, 100, 150}, 40);
    EXPECT_EQ(shortView.step, 1);
    EXPECT_EQ(shortView.ticks.size(), 50u);
    // An empty view maps everything to x0 - 1: nothing is drawn.
    EXPECT_TRUE(planScaleTicks(kAxis, {0, 1000, 500, 500}, 40).ticks.empty());
    // The widest view over the widest axis stays bounded by the axis.
    const ScaleTickPlan widest = planScaleTicks({0, 32767, 62, 1}, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}, 40);
    EXPECT_LE(widest.ticks.size(), size_t(32767 / 5 + 2));
}

}  // namespace
}  // namespace nuv::render
