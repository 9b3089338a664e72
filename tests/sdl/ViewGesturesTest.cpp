// The view arithmetic of the demo's gestures and its status line.
#include "StatusLine.h"
#include "ViewGestures.h"

#include <gtest/gtest.h>

namespace nuv::demo {
namespace {

TEST(ViewGestures, PanKeepsTheLengthInsideTheRange)
{
    EXPECT_EQ(pannedView({0, 1000}, 1, 0, 10000), (ViewRange{100, 1100}));
    EXPECT_EQ(pannedView({0, 1000}, -3, 0, 10000), (ViewRange{0, 1000}));      // held at the start
    EXPECT_EQ(pannedView({9500, 10000}, 2, 0, 10000), (ViewRange{9500, 10000})); // and at the end
    EXPECT_EQ(pannedView({0, 5}, 1, 0, 100), (ViewRange{1, 6}));                // at least a position
}

TEST(ViewGestures, ZoomKeepsTheAnchorWhereItWas)
{
    struct Case {
        ViewRange view;
        long long anchor;
        double factor;
        ViewRange expected;
    } cases[] = {
        {{0, 1000}, 250, 0.5, {125, 625}},        // a quarter in stays a quarter in
        {{8000, 9000}, 8900, 2.0, {7100, 9100}},
        {{9000, 10000}, 9900, 2.0, {8000, 10000}},  // shifted back into the range
        {{0, 1000}, 500, 20.0, {0, 10000}},       // longer than the range: the range
        {{0, 1000}, 5000, 0.5, {250, 750}},       // an anchor outside the view: the middle
        {{4000, 6000}, 4500, 0.5, {4250, 5250}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomedAround(c.view, c.anchor, c.factor, 0, 10000), c.expected)
            << c.view.start << ".." << c.view.end << " around " << c.anchor << " by " << c.factor;
}

TEST(ViewGestures, FitShowsTheContentWithAMargin)
{
    EXPECT_EQ(fittedView({100000, 200000}, 0, 1000000), (ViewRange{95000, 205000}));
    EXPECT_EQ(fittedView({0, 1000}, 0, 1010), (ViewRange{0, 1010}));  // clamped to the range
    EXPECT_EQ(fittedView({500, 500}, 0, 1000), (ViewRange{499, 501}));
}

TEST(StatusLine, PositionsInEachScaleFormat)
{
    // 3 723 456 ms and 5 s at 1000 positions a second.
    struct Case {
        ScaleType type;
        const char* longTime;
        const char* shortTime;
    } cases[] = {
        {stTime1, "1:02:03.4", "0:00:05.0"}, {stTime2, "1:02:03", "0:00:05"}, {stTime3, "62:03.4", "0:05.0"},
        {stTime4, "62:03", "0:05"},          {stTime5, "3723.4", "5.0"},      {stTime6, "3723", "5"},
        {stTime7, "3723456", "5000"},        {stFrame, "3723456", "5000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPosition(3723456, 1000, c.type), c.longTime) << scaleTypeName(c.type);
        EXPECT_EQ(formatPosition(5000, 1000, c.type), c.shortTime) << scaleTypeName(c.type);
    }
    // As FrameToTime: 47 positions at 48000 a second are 0 ms; frames stay positions.
    EXPECT_EQ(formatPosition(47, 48000, stTime7), "0");
    EXPECT_EQ(formatPosition(47, 48000, stFrame), "47");
    EXPECT_EQ(nextScaleType(stTime7), stFrame);
}

TEST(StatusLine, SaysCursorViewAndRangeInTheScalesFormat)
{
    StatusFacts facts;
    facts.frameRate = 44100;
    facts.scaleType = stTime3;
    facts.cursor = 44100 * 2;
    facts.startView = 0;
    facts.endView = 44100 * 90;
    facts.startSelect = 44100 * 2;
    facts.endSelect = 44100 * 6;
    facts.looping = true;
    facts.soloLine = "Bass";
    EXPECT_EQ(statusText(facts),
              "Cursor 0:02.0   View 0:00.0 - 1:30.0   Selection 0:02.0 - 0:06.0   [m:ss.d]   Loop   Solo: Bass   F1: keys");
    facts.endSelect = facts.startSelect;
    facts.playing = true;
    facts.looping = false;
    facts.soloLine.clear();
    EXPECT_EQ(statusText(facts), "Playing 0:02.0   View 0:00.0 - 1:30.0   Selection none   [m:ss.d]   F1: keys");
}

}  // namespace
}  // namespace nuv::demo
