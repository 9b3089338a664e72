/*
 * Drives a HeadlessSite through the calls a control makes on its window, then checks what the site
 * recorded. Each test builds its own site, so counts, ids and queued work never carry over. The
 * readers return copies, so a test must read again after a later call to see its effect. Posted
 * work differs from the other calls: it has no effect until the test pumps it.
 */
#include "support/HeadlessSite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

using nuv::HeadlessSite;

TEST(HeadlessSite, PresentCopiesThePixelsRowByRowAndCounts)
{
    HeadlessSite site({3, 2});
    // A stride wider than the row: the padding must not reach the copy.
    uint32_t pixels[] = {1, 2, 3, 0xDEAD, 4, 5, 6, 0xBEEF};
    // The stride is in bytes: 16 spans four pixels of which the width uses three, so the second
    // row starts at pixels[4].
    site.present({pixels, 3, 2, 16});
    pixels[0] = 99;  // the site keeps its own copy

    ASSERT_EQ(site.presentCount(), 1);
    auto frame = site.lastFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 3);
    EXPECT_EQ(frame->height, 2);
    EXPECT_EQ(frame->pixels, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    // Rows are packed in the copy, so (2, 1) is index 1 * 3 + 2 = 5, which holds 6.
    EXPECT_EQ(frame->at(2, 1), 6u);
}

TEST(HeadlessSite, MalformedFrameIsCountedButKeptEmpty)
{
    HeadlessSite site;
    uint32_t pixel = 7;
    // Four pixels need 16 bytes a row and the stride gives 4. The site must refuse this before it
    // reads a pixel, since only one exists.
    site.present({&pixel, 4, 1, 4});  // stride shorter than the row
    site.present({nullptr, 4, 4, 16});
    EXPECT_EQ(site.presentCount(), 2);
    // A refused frame leaves a 0 by 0 Frame, not an empty optional, so the test can tell it from a
    // site that was never given a frame.
    ASSERT_TRUE(site.lastFrame());
    EXPECT_TRUE(site.lastFrame()->pixels.empty());
}

TEST(HeadlessSite, ReportsWhatWasSet)
{
    HeadlessSite site({640, 480}, false);
    EXPECT_FALSE(site.isInPlaceActive());
    EXPECT_EQ(site.clientSize().cx, 640);
    // The position rectangle starts as {0, 0, 640, 480}, taken from the client size. After
    // construction the two are set separately.
    EXPECT_EQ(site.positionRect().bottom, 480);

    site.setInPlaceActive(true);
    site.setClientSize({100, 20});
    site.setPositionRect({5, 6, 105, 26});
    site.setCursorPosition({12, 34});
    site.setCapture(true);
    site.setCursor(220);
    site.invalidate();
    site.invalidate();

    EXPECT_TRUE(site.isInPlaceActive());
    EXPECT_EQ(site.clientSize().cy, 20);
    EXPECT_EQ(site.positionRect().left, 5);
    EXPECT_EQ(site.cursorPosition().y, 34);
    EXPECT_TRUE(site.hasCapture());
    EXPECT_EQ(site.cursorId(), 220);
    EXPECT_EQ(site.invalidateCount(), 2);
}

TEST(HeadlessSite, ToolTipWindowsKeepTheirStyleToolsAndWidth)
{
    HeadlessSite site;
    const auto window = site.createToolTipWindow({0, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON, true, true});
    const auto other = site.createToolTipWindow({WS_EX_TOPMOST, WS_POPUP, false, false});
    // Ids count up from 1, so 0 never names a window.
    EXPECT_NE(window, 0);
    EXPECT_NE(window, other);

    nuv::ToolInfo tool;
    tool.flags = TTF_SUBCLASS;
    tool.toolId = 7;
    tool.rect = {1, 2, 3, 4};
    tool.text = "clip";
    site.addTool(window, tool);
    site.setToolRect(window, 7, {10, 20, 30, 40});
    site.setToolText(window, 7, "renamed");
    site.setToolText(window, 8, "no such tool");  // ignored
    site.setMaxTipWidth(window, 1800);

    auto windows = site.toolTipWindows();
    ASSERT_EQ(windows.size(), 2u);
    // This refers into the local map, so it must not be used once windows is assigned again below.
    const auto& recorded = windows.at(window);
    EXPECT_EQ(recorded.windowStyle.style, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON);
    EXPECT_TRUE(recorded.windowStyle.ownedByControl);
    EXPECT_TRUE(recorded.windowStyle.topmost);
    EXPECT_EQ(recorded.maxTipWidth, 1800);
    ASSERT_EQ(recorded.tools.size(), 1u);
    EXPECT_EQ(recorded.tools.at(7).flags, TTF_SUBCLASS);
    EXPECT_EQ(recorded.tools.at(7).rect.right, 30);
    EXPECT_EQ(recorded.tools.at(7).text, "renamed");
    // The width belongs to one window; the other still has its initial -1.
    EXPECT_EQ(windows.at(other).maxTipWidth, -1);

    site.removeTool(window, 7);
    site.destroyToolTipWindow(other);
    // The earlier copy would still show both windows and the tool.
    windows = site.toolTipWindows();
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows.at(window).tools.empty());
}

TEST(HeadlessSite, MessageBoxesAreRecordedAndAnswered)
{
    HeadlessSite site;
    // The answer has to be set first, because messageBox returns at once with whatever is stored.
    site.setMessageBoxResult(2);
    EXPECT_EQ(site.messageBox("Cannot open file", "Critical Error", MB_OK | MB_ICONERROR), 2);
    const auto boxes = site.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open file");
    EXPECT_EQ(boxes[0].caption, "Critical Error");
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
}

TEST(HeadlessSite, PostedWorkRunsOnlyWhenPumpedInOrderIncludingWorkItPosts)
{
    HeadlessSite site;
    std::vector<int> ran;
    site.postToUiThread([&] { ran.push_back(1); });
    site.postToUiThread([&] {
        ran.push_back(2);
        site.postToUiThread([&] { ran.push_back(3); });
    });
    EXPECT_TRUE(ran.empty());  // never inline
    EXPECT_EQ(site.pendingWork(), 2u);
    // Two items were queued and the second posts a third while it runs; the same pump picks that
    // one up too.
    EXPECT_EQ(site.pumpPostedWork(), 3u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(site.pumpPostedWork(), 0u);
}

TEST(HeadlessSite, UiThreadIsTheCreatingThreadAndWorkersMayPost)
{
    HeadlessSite site;
    EXPECT_TRUE(site.isUiThread());
    bool workerIsUi = true;
    std::thread worker([&] {
        workerIsUi = site.isUiThread();
        for (int i = 0; i < 100; ++i)
            site.postToUiThread([] {});
    });
    // Joining first makes the worker's write to the plain bool visible here and ensures that all
    // 100 posts are queued.
    worker.join();
    EXPECT_FALSE(workerIsUi);
    EXPECT_EQ(site.pumpPostedWork(), 100u);
}

TEST(HeadlessSite, PresentedRectanglesUpdateOnlyTheirPixelsAndAreRecorded)
{
    HeadlessSite site;
    std::vector<uint32_t> pixels(4 * 3, 1);
    site.presentRect({pixels.data(), 4, 3, 16}, RECT{0, 0, 4, 3});
    std::fill(pixels.begin(), pixels.end(), 2);
    // Rows stop at 3, the frame height, so the pixels that change are columns 1 and 2 of rows 1
    // and 2.
    site.presentRect({pixels.data(), 4, 3, 16}, RECT{1, 1, 3, 5});  // clipped to the frame
    const auto frame = site.lastFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->at(0, 0), 1u);
    EXPECT_EQ(frame->at(1, 1), 2u);
    EXPECT_EQ(frame->at(2, 2), 2u);
    EXPECT_EQ(frame->at(3, 2), 1u);
    const std::vector<RECT> rects = site.presentedRects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].left, 1);
    // The record keeps the rectangle as it was passed, not as clipped.
    EXPECT_EQ(rects[1].bottom, 5);

    // A frame of another size replaces the kept one whole.
    std::vector<uint32_t> wide(6 * 1, 3);
    // The rectangle covers a single pixel, so (5, 0) reads 3 only because the change of size
    // widens the copy to the whole frame.
    site.presentRect({wide.data(), 6, 1, 24}, RECT{0, 0, 1, 1});
    EXPECT_EQ(site.lastFrame()->width, 6);
    EXPECT_EQ(site.lastFrame()->at(5, 0), 3u);
}

TEST(HeadlessSite, WritesItsLastFrameAsPng)
{
    HeadlessSite site;
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/headless-frame.png";
    EXPECT_FALSE(site.writeLastFramePng(path));  // nothing presented yet
    std::vector<uint32_t> pixels(5 * 2, 0xFF336699u);
    site.present({pixels.data(), 5, 2, 20});
    ASSERT_TRUE(site.writeLastFramePng(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    unsigned char header[24] = {};
    EXPECT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
    std::fclose(file);
    EXPECT_EQ(std::memcmp(header, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(header[19], 5);  // IHDR width and height, big-endian
    EXPECT_EQ(header[23], 2);
    std::remove(path.c_str());
    EXPECT_FALSE(site.writeLastFramePng("/nonexistent-directory/frame.png"));
}
