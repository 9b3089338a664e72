// The round scale: for views from one second to ten hours and every scale
// type, minor ticks on the smallest round step at least 5 pixels apart,
// labels on round values that never overlap, never leave the band and
// yield to marker numbers.
#include "render/RoundScaleTicks.h"
#include "render/ScaleTimeFormat.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <set>

namespace nuv::test {
namespace {

using render::planRoundScale;

// Plans round scales for many views and checks the returned ticks and labels as data, without
// drawing a scale. The fixture's canvas supplies real text widths, which planRoundScale takes
// through a callback, so label spacing follows the font. The first test sweeps scale types,
// lengths and starts for general rules, the second pins exact steps, and the third compares a plan
// with and without an occupied rectangle. Frame scales count in frames and time scales in
// milliseconds, so this set of permitted time steps runs from 10 ms to 36000000 ms, ten hours.
const std::set<int64_t> kTimeSteps = {10,    20,    50,     100,    200,    500,     1000,    2000,    5000,  10000,
                                      15000, 30000, 60000,  120000, 300000, 600000,  900000,  1800000, 3600000,
                                      7200000, 18000000, 36000000};

// Accepts 1, 2 or 5 times a power of ten: 500 reduces to 5 and passes, while 15 stays 15 and
// fails. The step must not be 0, which would divide forever; the sweep asserts that steps are
// positive before calling this.
bool roundFrameStep(int64_t step)
{
    while (step % 10 == 0)
        step /= 10;
    return step == 1 || step == 2 || step == 5;
}

// Decimal digits and the minus sign are ASCII, so widening each char gives valid UTF-16.
std::u16string decimal(int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

class RoundScale : public ::testing::Test {
protected:
    // Must stay declared before the canvas, which is built from it. Its 8 x 8 pixels are enough
    // because the canvas is only used to measure text.
    std::unique_ptr<gfx::Surface> surface = gfx::Surface::create(8, 8);
    gfx::Canvas canvas{*surface};
    gfx::FontDescription font{"", 11};
    int measure(const std::u16string& text) { return canvas.measureText(font, text).width; }
};

TEST_F(RoundScale, LabelsOnRoundValuesApartAndInside)
{
    const double rate = 48000;
    const geometry::TimeAxis axis{0, 1000, 62, 1};  // x0 = 67, about 930 pixels
    const gfx::Rect area{int(axis.x0()), 5, 998, 17};
    const ScaleType types[] = {stFrame, stTime1, stTime2, stTime3, stTime4, stTime5, stTime6, stTime7};
    const double seconds[] = {1, 2.5, 10, 37, 60, 300, 1000, 3600, 4 * 3600, 10 * 3600};
    for (ScaleType type : types) {
        for (double length : seconds) {
            // 13.7 s is no multiple of 200 ms or of any longer time step, so with those steps the
            // first tick has to fall inside the view and not on its start.
            for (double start : {0.0, 13.7}) {
                const LONG startView = LONG(start * rate);
                // The largest numbers still fit a 32-bit LONG: 40000 s at 48000 is 1920000000, and
                // the latest view ends near 1728657600, inside that total.
                const geometry::ViewRange view{0, LONG(40000 * rate), startView, startView + LONG(length * rate)};
                SCOPED_TRACE(testing::Message() << "type " << type << ", " << length << " s from " << start);
                const render::RoundScalePlan plan = planRoundScale(
                    axis, view, type, rate, area, [&](const std::u16string& t) { return measure(t); }, {});
                ASSERT_GT(plan.step, 0);
                ASSERT_GT(plan.labelStep, 0);
                // A label step that is a whole multiple of the tick step puts every label on a
                // tick.
                EXPECT_EQ(plan.labelStep % plan.step, 0);
                if (type == stFrame) {
                    EXPECT_TRUE(roundFrameStep(plan.step)) << plan.step;
                    EXPECT_TRUE(roundFrameStep(plan.labelStep)) << plan.labelStep;
                } else {
                    EXPECT_TRUE(kTimeSteps.count(plan.step)) << plan.step;
                    EXPECT_TRUE(kTimeSteps.count(plan.labelStep)) << plan.labelStep;
                }
                // Minor ticks at least 5 pixels apart, and none closer than that missed.
                ASSERT_GE(plan.ticks.size(), 2u);
                EXPECT_GE(plan.ticks[1].x - plan.ticks[0].x, 4);  // 5 pixels, less the rounding of a column
                // At least every label step the view holds twice over shows.
                const double viewUnits = type == stFrame ? length * rate : length * 1000;
                // A view three label steps long holds at least three round values, so asking for
                // two leaves room for one to be dropped at an edge. With a label step of 2000 ms,
                // a 10 s view (10000 against 6000) must show two.
                ASSERT_GE(plan.labels.size(), viewUnits >= 3.0 * double(plan.labelStep) ? 2u : 1u);
                for (size_t i = 0; i < plan.labels.size(); ++i) {
                    const gfx::Rect& r = plan.labels[i].rect;
                    EXPECT_GE(r.left, area.left);
                    EXPECT_LE(r.right, area.right);
                    // The rectangle has to be exactly as wide as its text, otherwise the edge and
                    // overlap checks would say nothing about the text itself.
                    EXPECT_EQ(r.width(), measure(plan.labels[i].text));
                    if (i > 0)
                        EXPECT_LT(plan.labels[i - 1].rect.right, r.left);
                }
                // Every label is the text of a labelled tick's round value.
                std::set<std::u16string> texts;
                // The check runs one way: a label without a labelled tick fails, but a labelled
                // tick may go without its label.
                for (const render::RoundTick& tick : plan.ticks)
                    if (tick.labelled) {
                        EXPECT_EQ(tick.value % plan.labelStep, 0);
                        texts.insert(type == stFrame ? decimal(tick.value) : render::formatScaleTime(tick.value, type));
                    }
                for (const render::RoundLabel& label : plan.labels)
                    EXPECT_TRUE(texts.count(label.text));
            }
        }
    }
}

TEST_F(RoundScale, SmallestStepThatKeepsFivePixels)
{
    const geometry::TimeAxis axis{0, 1003, 62, 1};  // 1000 / 934 ... pixels wide
    struct Case {
        ScaleType type;
        LONG viewLength;
        double rate;
        int64_t step;
    };
    // 933 pixels: 933 / 5 = 186 ticks at most.
    const Case cases[] = {
        {stFrame, 100, 48000, 1},       // 9 pixels a frame
        {stFrame, 1000, 48000, 10},     // 5 frames = 4.7 pixels: too close
        {stFrame, 1000000, 48000, 10000},
        {stTime7, 48000, 48000, 10},    // 1 s: 10 ms = 9.3 pixels
        {stTime2, 480000, 48000, 100},  // 10 s: 50 ms = 4.7 pixels
        {stTime2, 48000 * 3600, 48000, 30000},  // 1 h: 15 s = 3.9 pixels
    };
    for (const Case& c : cases) {
        // The total of 1 << 30 frames exceeds even the one-hour view of 172800000. For the view of
        // 1000000 frames, 5000 frames would take 933 * 5000 / 1000000 = 4.7 pixels, so the next
        // round step, 10000 at 9.3 pixels, is expected.
        const geometry::ViewRange view{0, 1 << 30, 0, c.viewLength};
        const render::RoundScalePlan plan = planRoundScale(
            axis, view, c.type, c.rate, {67, 0, 1000, 12}, [&](const std::u16string& t) { return measure(t); }, {});
        EXPECT_EQ(plan.step, c.step) << c.viewLength;
    }
}

TEST_F(RoundScale, LabelsYieldToMarkerNumbers)
{
    const geometry::TimeAxis axis{0, 1000, 62, 1};
    const geometry::ViewRange view{0, 1 << 30, 0, 480000};
    const gfx::Rect area{67, 5, 998, 17};
    const auto measureText = [&](const std::u16string& t) { return measure(t); };
    const render::RoundScalePlan free = planRoundScale(axis, view, stTime2, 48000, area, measureText, {});
    // Three labels give the second one a neighbour on both sides, so the later count can show that
    // both stay.
    ASSERT_GE(free.labels.size(), 3u);
    const gfx::Rect covered = free.labels[1].rect;
    // Starts 2 pixels inside the second label and shares rows with the band, so the two collide.
    const gfx::Rect number{covered.left + 2, 8, covered.left + 9, 20};
    // Only the list of occupied rectangles differs from the first call, so the missing label can
    // only come from it.
    const render::RoundScalePlan yielding = planRoundScale(axis, view, stTime2, 48000, area, measureText, {number});
    ASSERT_EQ(yielding.labels.size(), free.labels.size() - 1);
    // Two clear pixels are required on either side: with a number from 302 to 309, a label must
    // end by 300 or start at 311 or later.
    for (const render::RoundLabel& label : yielding.labels)
        EXPECT_TRUE(label.rect.right + 2 <= number.left || label.rect.left >= number.right + 2) << label.rect.left;
}

}  // namespace
}  // namespace nuv::test
