// The tooltip model of the site base: what shows when, by window and tool.
#include <nuv/ToolTipModel.h>

#include <gtest/gtest.h>

namespace nuv {
namespace {

constexpr SIZE kClient{400, 200};
// Times below are written as multiples of this delay, so the checks follow the model's own
// constant rather than a copied number.
constexpr uint32_t kDelay = ToolTipModel::kInitialDelayMs;

ToolTipWindowStyle rectangleStyle() { return {WS_EX_TOPMOST, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, true, true}; }
ToolTipWindowStyle balloonStyle() { return {0, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON, false, true}; }

// The default flag makes a tool that covers only its rectangle; a test that wants the whole client
// passes TTF_IDISHWND as well.
ToolInfo tool(UINT id, RECT rect, const char* text, UINT flags = TTF_SUBCLASS)
{
    ToolInfo info;
    info.toolId = id;
    info.rect = rect;
    info.text = text;
    info.flags = flags;
    return info;
}

TEST(ToolTipModel, ATipShowsAfterTheMouseRestsOnAToolAndGoesWhenItLeaves)
{
    ToolTipModel board;
    const ToolTipWindowId window = board.createWindow(rectangleStyle());
    board.addTool(window, tool(1, {10, 10, 50, 30}, "clip"));
    board.setMaxTipWidth(window, 1800);

    board.mouseAt({20, 15}, kClient, 1000);
    // The two sides of the limit: hidden one millisecond before the delay ends, shown below at
    // exactly 1000 + kDelay.
    EXPECT_FALSE(board.visibleTip(1000 + kDelay - 1));
    EXPECT_EQ(board.timeUntilTip(1000 + 100), kDelay - 100);
    board.mouseAt({25, 16}, kClient, 1000 + 200);  // moving inside the tool does not restart the wait
    const auto tip = board.visibleTip(1000 + kDelay);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, "clip");
    EXPECT_EQ(tip->toolRect.left, 10);
    // The tip carries the latest mouse position, 25 from the second move, although the wait counts
    // from the first at 1000.
    EXPECT_EQ(tip->mouse.x, 25);
    EXPECT_EQ(tip->maxWidth, 1800);
    EXPECT_FALSE(tip->balloon);
    // Once the tip is due there is nothing left to wait for, so the result is empty rather than
    // zero.
    EXPECT_FALSE(board.timeUntilTip(1000 + kDelay));

    board.mouseAt({60, 15}, kClient, 2000);  // off the tool
    EXPECT_FALSE(board.visibleTip(5000));
    board.mouseAt({20, 15}, kClient, 6000);  // back: a new wait
    EXPECT_FALSE(board.visibleTip(6000 + kDelay - 1));
    EXPECT_TRUE(board.visibleTip(6000 + kDelay));
}

TEST(ToolTipModel, PressesToolsWithoutTextAndRemovedToolsShowNothing)
{
    ToolTipModel board;
    const ToolTipWindowId window = board.createWindow(balloonStyle());
    board.addTool(window, tool(1, {0, 0, 100, 100}, ""));
    board.mouseAt({5, 5}, kClient, 0);
    EXPECT_FALSE(board.visibleTip(10 * kDelay));
    // A tool without text gives no waiting time either, so a caller has no timer to set for it.
    EXPECT_FALSE(board.timeUntilTip(0));

    // Text supplied later (the callback form) shows without a new wait.
    board.setToolText(window, 1, "marker 2");
    const auto tip = board.visibleTip(10 * kDelay);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->balloon);
    // No width was set for this window, and 0 is what the tip then reports.
    EXPECT_EQ(tip->maxWidth, 0);

    board.dismiss();
    EXPECT_FALSE(board.visibleTip(20 * kDelay));
    board.mouseAt({6, 6}, kClient, 20 * kDelay);  // still the same tool: stays dismissed
    EXPECT_FALSE(board.visibleTip(30 * kDelay));

    board.removeTool(window, 1);
    board.mouseAt({5, 5}, kClient, 40 * kDelay);
    EXPECT_FALSE(board.visibleTip(50 * kDelay));
    board.destroyWindow(window);
    EXPECT_EQ(board.windowCount(), 0u);
    // Calls on a window that is gone are ignored.
    board.addTool(window, tool(2, {0, 0, 10, 10}, "x"));
    board.setToolRect(window, 2, {0, 0, 1, 1});
    board.mouseAt({5, 5}, kClient, 0);
    EXPECT_FALSE(board.visibleTip(10 * kDelay));
}

TEST(ToolTipModel, ToolsFollowTheirRectanglesAndAWindowToolCoversTheClient)
{
    ToolTipModel board;
    const ToolTipWindowId markers = board.createWindow(rectangleStyle());
    board.addTool(markers, tool(1, {}, "marker"));
    board.mouseAt({100, 5}, kClient, 0);
    EXPECT_FALSE(board.visibleTip(kDelay));  // an empty rectangle holds no point
    // The new rectangle spans x 95 to 105, so the move to 101 enters the tool at kDelay and its
    // tip is due at 2 * kDelay.
    board.setToolRect(markers, 1, {95, 0, 105, 20});
    board.mouseAt({101, 5}, kClient, kDelay);
    EXPECT_TRUE(board.visibleTip(2 * kDelay));

    const ToolTipWindowId whole = board.createWindow(rectangleStyle());
    board.addTool(whole, tool(7, {}, "whole window", TTF_IDISHWND | TTF_SUBCLASS));
    // This point lies outside the marker's rectangle, so only the second window's tool can answer;
    // entering it starts a wait from the time passed here, 0.
    board.mouseAt({300, 150}, kClient, 0);
    const auto tip = board.visibleTip(kDelay);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, "whole window");
    // The tool's own rectangle is empty; the reported one comes from the client size given to
    // mouseAt.
    EXPECT_EQ(tip->toolRect.right, kClient.cx);
    // The right edge is exclusive: with a width of 400 the last column inside is 399.
    board.mouseAt({400, 150}, kClient, kDelay);  // outside the client
    EXPECT_FALSE(board.visibleTip(3 * kDelay));
}

}  // namespace
}  // namespace nuv
