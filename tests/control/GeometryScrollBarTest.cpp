// Scroll-bar state: range, clamped position and steps.
#include "control/ScrollBarModel.h"

#include <nuv/NuvAudioTimeLines.h>

#include <gtest/gtest.h>

#include <limits>

using nuv::control::ScrollBarModel;

// Drives a ScrollBarModel directly, without a window. The model keeps its range, position, page
// ratio and rectangle between calls, and both setRange and setPosition clamp the position. Steps
// move that stored position and return it, so the order of the checks matters, and their sizes
// come from an optional IAScrollBarOptions object.
TEST(ScrollBarModel, NewAndDestroyedBarsAreEmpty)
{
    ScrollBarModel bar(false);
    EXPECT_FALSE(bar.exists());
    EXPECT_FALSE(bar.vertical());
    bar.create();
    EXPECT_TRUE(bar.exists());
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_DOUBLE_EQ(bar.pageRatio(), 1.0);
    EXPECT_EQ(bar.position(), 0);

    bar.setRange(0, 700, 0.3);
    bar.setPosition(500);
    bar.setRect(RECT{1, 2, 3, 4});
    bar.create();  // already there: keeps its state
    EXPECT_EQ(bar.position(), 500);
    bar.destroy();
    EXPECT_FALSE(bar.exists());
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_DOUBLE_EQ(bar.pageRatio(), 1.0);
    EXPECT_EQ(bar.rect().right, 0);
    EXPECT_TRUE(ScrollBarModel(true).vertical());
}

// The order shows only in a reversed range: with 0..-500, 200 stays 200 at the minimum and then
// drops to -500. Clamping the other way round would end at 0.
TEST(ScrollBarModel, PositionIsRaisedToTheMinimumThenLoweredToTheMaximum)
{
    struct Case {
        int64_t minimum, maximum, before, after;
    };
    const Case cases[] = {
        {0, 700, 500, 500},  {0, 700, 900, 700},   {0, 700, -5, 0},   {100, 700, 50, 100},
        {0, -500, 200, -500},  // a reversed range (view longer than the range) ends at its maximum
        {0, 0, 42, 0},       {0, int64_t(1) << 33, int64_t(1) << 32, int64_t(1) << 32},
    };
    for (const Case& c : cases) {
        ScrollBarModel bar(false);
        bar.create();
        // The widest range lets setPosition store c.before unclamped, so the next setRange has to
        // do the clamping itself.
        bar.setRange(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 1.0);
        bar.setPosition(c.before);
        bar.setRange(c.minimum, c.maximum, 0.5);
        EXPECT_EQ(bar.position(), c.after) << c.minimum << ".." << c.maximum << " from " << c.before;
        bar.setPosition(c.before);
        EXPECT_EQ(bar.position(), c.after) << "setPosition " << c.before;
    }
}

TEST(ScrollBarModel, StepsClampAndUseTheOptionsSteps)
{
    ScrollBarModel bar(true);
    bar.create();
    bar.setRange(0, 100, 0.5);
    // Each call starts where the last one stopped: 0 + 30 = 30, then 30 - 50 = -20 is raised to 0.
    EXPECT_EQ(bar.step(30), 30);
    EXPECT_EQ(bar.step(-50), 0);
    EXPECT_EQ(bar.step(std::numeric_limits<int64_t>::max()), 100);
    EXPECT_EQ(bar.step(std::numeric_limits<int64_t>::min()), 0);

    // Without options: 1 and 5.
    EXPECT_EQ(bar.stepSmall(+1, nullptr), 1);
    EXPECT_EQ(bar.stepLarge(+1, nullptr), 6);
    EXPECT_EQ(bar.stepSmall(-1, nullptr), 5);
    EXPECT_EQ(bar.stepLarge(-1, nullptr), 0);

    ComPtr<IAScrollBarOptions> options;
    ASSERT_EQ(CoCreateInstance(CLSID_CAScrollBarOptions, nullptr, CLSCTX_INPROC_SERVER, IID_IAScrollBarOptions,
                               options.putVoid()),
              S_OK);
    options->put_SmallChange(6);
    options->put_LargeChange(60);
    // Continues from 0: 6, then 66, then 126 cut to 100, then 94.
    EXPECT_EQ(bar.stepSmall(+1, options.get()), 6);
    EXPECT_EQ(bar.stepLarge(+1, options.get()), 66);
    EXPECT_EQ(bar.stepLarge(+1, options.get()), 100);
    EXPECT_EQ(bar.stepSmall(-1, options.get()), 94);
}
