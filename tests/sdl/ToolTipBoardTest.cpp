/*
 * Checks when ToolTipBoard lets a tip appear and how the tip is then drawn and placed. The board
 * tests create a tip window, add tools to it, feed in mouse positions and ask for the visible tip.
 * Times are plain millisecond arguments, so nothing sleeps and a test can pick any moment. The
 * picture test needs no board: it fills a VisibleTip by hand and passes it to the drawing and
 * placement functions.
 */
#include "ToolTipBoard.h"
#include "ToolTipPicture.h"

#include <gtest/gtest.h>

namespace nuv::sdlhost {
namespace {

constexpr SIZE kClient{400, 200};
// Taken from the board itself, so the expected times follow if the delay changes.
constexpr uint32_t kDelay = ToolTipBoard::kInitialDelayMs;

ToolTipWindowStyle rectangleStyle() { return {WS_EX_TOPMOST, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, true, true}; }
// Unlike the style above, this one carries TTS_BALLOON, which the tests see again as the tip's
// balloon flag.
ToolTipWindowStyle balloonStyle() { return {0, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON, false, true}; }

ToolInfo tool(UINT id, RECT rect, const char* text, UINT flags = TTF_SUBCLASS)
{
    ToolInfo info;
    info.toolId = id;
    info.rect = rect;
    info.text = text;
    info.flags = flags;
    return info;
}

TEST(ToolTipBoard, ATipShowsAfterTheMouseRestsOnAToolAndGoesWhenItLeaves)
{
    ToolTipBoard board;
    const ToolTipWindowId window = board.createWindow(rectangleStyle());
    board.addTool(window, tool(1, {10, 10, 50, 30}, "clip"));
    board.setMaxTipWidth(window, 1800);

    board.mouseAt({20, 15}, kClient, 1000);
    // One millisecond before the delay has passed there is no tip; at exactly the delay there is.
    EXPECT_FALSE(board.visibleTip(1000 + kDelay - 1));
    // The wait counts from the mouse's arrival at 1000, so 100 ms later the rest of the delay
    // remains.
    EXPECT_EQ(board.timeUntilTip(1000 + 100), kDelay - 100);
    board.mouseAt({25, 16}, kClient, 1000 + 200);  // moving inside the tool does not restart the wait
    const auto tip = board.visibleTip(1000 + kDelay);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, "clip");
    EXPECT_EQ(tip->toolRect.left, 10);
    // The tip carries the latest mouse position, not the one at which the wait began.
    EXPECT_EQ(tip->mouse.x, 25);
    EXPECT_EQ(tip->maxWidth, 1800);
    EXPECT_FALSE(tip->balloon);
    // Once the tip can be seen, there is no wait left to report.
    EXPECT_FALSE(board.timeUntilTip(1000 + kDelay));

    // The tool ends at x = 50, so 60 is outside it and the wait is dropped.
    board.mouseAt({60, 15}, kClient, 2000);  // off the tool
    EXPECT_FALSE(board.visibleTip(5000));
    board.mouseAt({20, 15}, kClient, 6000);  // back: a new wait
    EXPECT_FALSE(board.visibleTip(6000 + kDelay - 1));
    EXPECT_TRUE(board.visibleTip(6000 + kDelay));
}

TEST(ToolTipBoard, PressesToolsWithoutTextAndRemovedToolsShowNothing)
{
    ToolTipBoard board;
    const ToolTipWindowId window = board.createWindow(balloonStyle());
    board.addTool(window, tool(1, {0, 0, 100, 100}, ""));
    board.mouseAt({5, 5}, kClient, 0);
    EXPECT_FALSE(board.visibleTip(10 * kDelay));
    // A tool without text gives no time to wait for either, so a caller has no reason to wake up
    // for it.
    EXPECT_FALSE(board.timeUntilTip(0));

    // Text supplied later (the callback form) shows without a new wait.
    board.setToolText(window, 1, "marker 2");
    const auto tip = board.visibleTip(10 * kDelay);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->balloon);
    // No maximum width was set for this window, which reads as 0.
    EXPECT_EQ(tip->maxWidth, 0);

    board.dismiss();
    EXPECT_FALSE(board.visibleTip(20 * kDelay));
    board.mouseAt({6, 6}, kClient, 20 * kDelay);  // still the same tool: stays dismissed
    EXPECT_FALSE(board.visibleTip(30 * kDelay));

    board.removeTool(window, 1);
    // The point is where the tool used to be, so a tip here would mean that the removed tool was
    // still being found.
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

TEST(ToolTipBoard, ToolsFollowTheirRectanglesAndAWindowToolCoversTheClient)
{
    ToolTipBoard board;
    const ToolTipWindowId markers = board.createWindow(rectangleStyle());
    board.addTool(markers, tool(1, {}, "marker"));
    board.mouseAt({100, 5}, kClient, 0);
    EXPECT_FALSE(board.visibleTip(kDelay));  // an empty rectangle holds no point
    board.setToolRect(markers, 1, {95, 0, 105, 20});
    // The mouse reports again after the rectangle has moved under it, and a full delay is allowed
    // from that report.
    board.mouseAt({101, 5}, kClient, kDelay);
    EXPECT_TRUE(board.visibleTip(2 * kDelay));

    const ToolTipWindowId whole = board.createWindow(rectangleStyle());
    // With TTF_IDISHWND the empty rectangle does not matter: the tool takes the whole client area,
    // and the tip reports that area as its toolRect.
    board.addTool(whole, tool(7, {}, "whole window", TTF_IDISHWND | TTF_SUBCLASS));
    board.mouseAt({300, 150}, kClient, 0);
    const auto tip = board.visibleTip(kDelay);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, "whole window");
    EXPECT_EQ(tip->toolRect.right, kClient.cx);
    // The client is 400 wide, so x = 400 is the first column outside it.
    board.mouseAt({400, 150}, kClient, kDelay);  // outside the client
    EXPECT_FALSE(board.visibleTip(3 * kDelay));
}

TEST(ToolTipPicture, ATipIsAFramedBoxPlacedBelowThePointerInsideTheClient)
{
    VisibleTip tip;
    tip.text = "Pad swell";
    tip.toolRect = {100, 60, 300, 120};
    tip.mouse = {150, 80};
    const TipPicture picture = drawTipPicture(tip);
    ASSERT_GT(picture.width, 20);
    ASSERT_GT(picture.height, 8);
    EXPECT_EQ(picture.pixels.front(), 0xFF000000u);                                     // frame
    // Index width + 1 is pixel (1, 1), just inside a frame one pixel thick.
    EXPECT_EQ(picture.pixels[static_cast<size_t>(picture.width) + 1], 0xFFFFFFE1u);  // info background

    const SIZE size{picture.width, picture.height};
    EXPECT_EQ(tipPlacement(tip, size, {800, 400}).x, 150);
    // The tip starts at the pointer's x and 20 pixels below it: 80 + 20 = 100.
    EXPECT_EQ(tipPlacement(tip, size, {800, 400}).y, 100);
    // Near the right and bottom edges the tip moves in and above the pointer.
    tip.mouse = {790, 390};
    const POINT corner = tipPlacement(tip, size, {800, 400});
    EXPECT_EQ(corner.x, 800 - picture.width);
    // Below the pointer the tip would start at 390 + 20 = 410, past the 400-pixel height, so it
    // goes above with a gap of 2 pixels.
    EXPECT_EQ(corner.y, 390 - picture.height - 2);

    VisibleTip wrapped = tip;
    wrapped.text = "a long text that wraps at the maximum width of the tip";
    wrapped.maxWidth = 60;
    // The maximum width limits the text; the box around it may add up to 8 pixels.
    EXPECT_LE(drawTipPicture(wrapped).width, 60 + 8);
    EXPECT_GT(drawTipPicture(wrapped).height, picture.height);
}

}  // namespace
}  // namespace nuv::sdlhost
