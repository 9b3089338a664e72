// The scroll bars operated through window messages: arrows, track and thumb
// change the view and the vertical offset exactly as the bars' rules say,
// and a held arrow repeats from a worker that posts its steps.
#include "render/ScrollBarFixture.h"

#include "control/ScrollBarInput.h"
#include "control/ScrollBarModel.h"

namespace nuv::test {
namespace {

class ScrollBarInputTest : public ScrollBarTest {};

TEST_F(ScrollBarInputTest, ArrowsStepByTheSmallChangeWithinTheRange)
{
    hScroll->put_SmallChange(10000);
    click(375, 190);
    EXPECT_EQ(startView(), 10000);
    EXPECT_EQ(endView(), 260000);  // the view keeps its length
    click(9, 190);
    click(9, 190);
    EXPECT_EQ(startView(), 0);  // clamped at the range's start

    // Vertical: SmallChange is LineHeight / 10 = 6 pixels; the lines follow.
    click(391, 175);
    EXPECT_EQ(verticalOffset(), 6);
    const auto frame = *site->lastFrame();
    // Line 1's header starts 6 pixels higher: its top edge (raised, light) at 25 + 60 - 6.
    EXPECT_EQ(frame.at(30, 79), system(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(frame.at(30, 78), system(COLOR_BTNSHADOW));
    click(391, 9);
    EXPECT_EQ(verticalOffset(), 0);
    EXPECT_FALSE(site->hasCapture());
}

TEST_F(ScrollBarInputTest, TheTrackPagesByTheLargeChangeTowardsThePress)
{
    click(300, 190);  // after the thumb: one second of frames
    EXPECT_EQ(startView(), 48000);
    click(20, 190);  // before the thumb, which now starts at 33
    EXPECT_EQ(startView(), 0);

    click(391, 150);  // below the vertical thumb: LineHeight pixels
    EXPECT_EQ(verticalOffset(), 60);
    click(391, 150);
    EXPECT_EQ(verticalOffset(), 120);
    // The thumb is now at 17 + 120 * 72 / 142 = 77 ... 155: a click on it
    // without moving leaves the offset alone.
    click(391, 150);
    EXPECT_EQ(verticalOffset(), 120);
    click(391, 160);
    EXPECT_EQ(verticalOffset(), 142);  // the end of the range
}

TEST_F(ScrollBarInputTest, DraggingTheHorizontalThumbMovesTheViewOneFrameLater)
{
    press(60, 190);
    EXPECT_TRUE(site->hasCapture());
    drag(110, 190);
    // This frame applied the old position and computed the new one:
    // 50 pixels of 263 of travel over 750000 positions.
    EXPECT_EQ(startView(), 0);
    const auto moving = *site->lastFrame();
    EXPECT_EQ(moving.at(67, 190), system(COLOR_BTNSHADOW));  // the dragged thumb, a single box
    EXPECT_EQ(moving.at(153, 190), system(COLOR_BTNSHADOW));
    drag(160, 190);
    EXPECT_EQ(startView(), 50 * 750000 / 263);
    release(160, 190);
    EXPECT_EQ(startView(), 100 * 750000 / 263);
    EXPECT_EQ(endView(), 100 * 750000 / 263 + 250000);
    EXPECT_FALSE(site->hasCapture());

    // Beyond the track the thumb stops at its end: the last page of the range.
    press(190, 190);
    drag(1000, 150);
    drag(1001, 150);
    release(1001, 150);
    EXPECT_EQ(startView(), 750000);
    EXPECT_EQ(endView(), 1000000);
}

TEST_F(ScrollBarInputTest, DraggingTheVerticalThumbScrollsTheLinesInTheSameFrame)
{
    press(391, 50);
    drag(300, 80);  // 30 pixels down, away from the bar: the drag holds
    // 30 of 72 pixels of travel over 142 pixels of lines.
    EXPECT_EQ(verticalOffset(), 30 * 142 / 72);
    const LONG offset = verticalOffset();
    const auto frame = *site->lastFrame();
    EXPECT_EQ(frame.at(30, 25 + 60 - offset), system(COLOR_BTNHIGHLIGHT));
    release(300, 80);
    EXPECT_EQ(verticalOffset(), offset);
}

TEST_F(ScrollBarInputTest, ScrollingCopiesTheLinePicturesAndANewViewRendersTheLines)
{
    addSelection(addLine().get(), 0, 100000);
    paint();
    const size_t rendered = timeLines->lineRenderCount();
    const auto before = *site->lastFrame();
    click(391, 175);  // 6 pixels down: the lines move
    // Line 1 was wholly visible and is copied; line 0 reached under the
    // scale and line 2 under the bar, so their stored rectangles renew them.
    EXPECT_EQ(timeLines->lineRenderCount(), rendered + 2);
    const auto after = *site->lastFrame();
    for (int y = 30; y < 170; ++y)
        ASSERT_EQ(after.at(30, y), before.at(30, y + 6)) << y;

    click(375, 190);  // a new view: every visible line is drawn again
    EXPECT_EQ(timeLines->lineRenderCount(), rendered + 2 + 3);
}

TEST_F(ScrollBarInputTest, TheHorizontalBarIgnoresTheMouseWhileBackgroundJobsRun)
{
    timeLines->startDrawing();
    click(375, 190);
    click(300, 190);
    EXPECT_EQ(startView(), 0);
    click(391, 175);  // the vertical bar still works
    EXPECT_EQ(verticalOffset(), 6);
    timeLines->endDrawing();
    click(375, 190);
    EXPECT_EQ(startView(), 1);
}

TEST_F(ScrollBarInputTest, AHeldArrowRepeatsAfterTheDelayUntilReleased)
{
    hScroll->put_SmallChange(1000);
    press(375, 190);
    EXPECT_EQ(startView(), 1000);  // one step at once
    EXPECT_TRUE(timeLines->pointer().scrollRepeatRunning());
    ASSERT_TRUE(waitForPostedWork());
    site->pumpPostedWork();
    EXPECT_EQ(startView(), 2000);
    ASSERT_TRUE(waitForPostedWork());
    site->pumpPostedWork();
    EXPECT_EQ(startView(), 3000);

    release(375, 190);
    EXPECT_FALSE(timeLines->pointer().scrollRepeatRunning());
    site->pumpPostedWork();  // a step posted before the release does nothing
    EXPECT_EQ(startView(), 3000);
}

TEST_F(ScrollBarInputTest, ARepeatStopsWhenTheWindowGoesAndItsStepsOutliveTheControl)
{
    vScroll->put_SmallChange(1);
    press(391, 175);
    ASSERT_TRUE(waitForPostedWork());
    inPlace->SetSite(nullptr);
    EXPECT_FALSE(timeLines->pointer().scrollRepeatRunning());
    EXPECT_FALSE(site->hasCapture());
    site->pumpPostedWork();
    EXPECT_EQ(verticalOffset(), 1);

    // Released while repeating: the worker is joined; a step still queued finds nothing.
    inPlace->SetSite(site.get());
    paint();
    press(391, 175);
    ASSERT_TRUE(waitForPostedWork());
    inPlace->SetSite(nullptr);
    inPlace = nullptr;
    timeLines = nullptr;
    control = nullptr;
    EXPECT_EQ(site->pumpPostedWork(), 1u);
}

TEST_F(ScrollBarInputTest, OddBarSizesTakeClicksSafely)
{
    for (LONG width : {0, -20, 5000, 1}) {
        SCOPED_TRACE(width);
        hScroll->put_Width(width);
        control->put_ScrollVisible(VARIANT_TRUE);
        paint();
        for (int y : {190, 199, 100, 1})
            click(200, y);
    }
    hScroll->put_Width(16);
    show(100, 20);  // a bar shorter than twice its thickness
    paint();
    for (int x : {2, 20, 50, 90})
        click(x, 15);
    EXPECT_EQ(site->lastFrame()->width, 100);
}

// The track keeps paging while the mouse is over it, and stops once the
// thumb has reached the mouse.
TEST(ScrollBarInput, HeldTrackStopsWhenTheThumbReachesTheMouse)
{
    control::ScrollBarModel bar(false);
    bar.create();
    bar.setRect(RECT{0, 0, 300, 16});
    bar.setRange(0, 1000, 0.25);  // thumb 67 of a 268 track, 201 of travel
    control::ScrollBarInput input(false);
    input.layout(bar, false);
    ComPtr<IAScrollBarOptions> options = coCreate<IAScrollBarOptions>(CLSID_CAScrollBarOptions);
    options->put_LargeChange(100);

    ASSERT_TRUE(input.mouseDown(bar, options.get(), POINT{250, 8}));
    EXPECT_EQ(input.hold(), render::ScrollBarHold::trackAfter);
    EXPECT_EQ(bar.position(), 100);
    int repeats = 0;
    for (;;) {
        input.layout(bar, false);  // each step is drawn before the next
        if (!input.repeatStep(bar, options.get()))
            break;
        ++repeats;
    }
    // At 900 the thumb spans 16 + 180 ... 263, over the mouse at 250.
    EXPECT_EQ(repeats, 8);
    EXPECT_EQ(bar.position(), 900);
    EXPECT_TRUE(input.thumbShown().contains(250, 8));
    EXPECT_TRUE(input.mouseUp());
    EXPECT_FALSE(input.repeatStep(bar, options.get()));
}

}  // namespace
}  // namespace nuv::test
