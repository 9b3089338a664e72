// The control's range, view, zoom and mapping members, through the real control.
#include "SinkFixture.h"

#include "model/Line.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nuv;
using nuv::test::SinkControlTest;
using nuv::test::RecordingSink;

namespace {

// Client width whose time axis is 800 pixels: BodyLeft(0) = 62 + 4 + 1 = 67.
constexpr LONG kWidth800 = 867;

// The tests drive the real control through its COM members and read the results back through its
// getters, the recorded events and the site's count of presented frames. Some also reach into the
// concrete object for bars and layout. The choice of site matters: with a live one a refresh
// presents a frame, which may apply bar positions, while without frames the test calls those steps
// itself.
class ViewTest : public SinkControlTest {
protected:
    HeadlessSite& activateWithSize(LONG width, LONG height)
    {
        HeadlessSite& s = activate();
        s.setClientSize(SIZE{width, height});
        return s;
    }
    // A site whose control is not in place: refreshes only invalidate, so no
    // frame applies the bars and the rules can be driven one by one.
    HeadlessSite& siteWithoutFrames(LONG width, LONG height)
    {
        HeadlessSite& s = activate(false);
        s.setClientSize(SIZE{width, height});
        return s;
    }

    // Reads both ends through the property getters. EXPECT is used because a fatal ASSERT cannot
    // stand in a function that returns a value.
    std::pair<LONG, LONG> view()
    {
        LONG start = 0;
        LONG end = 0;
        EXPECT_EQ(control->get_StartView(&start), S_OK);
        EXPECT_EQ(control->get_EndView(&end), S_OK);
        return {start, end};
    }
    // Returns start and end in the same pair type as view(), so both compare with View. An empty
    // selection shows as two equal numbers.
    std::pair<LONG, LONG> scaleSelection()
    {
        ComPtr<IAScale> scale;
        EXPECT_EQ(control->get_Scale(scale.put()), S_OK);
        LONG a = 0;
        LONG c = 0;
        scale->get_StartSelect(&a);
        scale->get_EndSelect(&c);
        return {a, c};
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so later expectations
    // still run.
    void selectOnScale(LONG a, LONG c)
    {
        ComPtr<IAScale> scale;
        ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
        ASSERT_EQ(scale->SelectionRange(a, c), S_OK);
    }
    static size_t count(const RecordingSink* sink, DISPID id)
    {
        size_t n = 0;
        for (const auto& e : sink->events)
            n += e.id == id ? 1 : 0;
        return n;
    }
};

using View = std::pair<LONG, LONG>;

}  // namespace

// Milliseconds are frame * 1000 / rate with the fraction cut towards zero: 47 frames at 48000 are
// 0.98 ms and give 0, and -47 gives 0 too. At the raised rate of 0.01 one frame is 100000 ms, so
// the largest LONG overflows and the result is the smallest LONG.
TEST_F(ViewTest, FrameAndTimeConversionFollowTheFrameRate)
{
    struct Case {
        double rate;
        LONG frame, msec;  // FrameToTime(frame) = msec
    };
    const Case cases[] = {
        {48000.0, 48000, 1000}, {48000.0, 47, 0},   {48000.0, -47, 0},  {25.0, 1, 40},
        {0.0, 1, 100000},  // the rate is raised to 0.01
        {0.0, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::min()},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(control->put_RecalcFramerate(c.rate), S_OK);
        // Starting from a value no case expects shows that a result of 0 was really written.
        LONG msec = 12345;
        EXPECT_EQ(control->FrameToTime(c.frame, &msec), S_OK);
        EXPECT_EQ(msec, c.msec) << c.frame << " at " << c.rate;
    }
    ASSERT_EQ(control->put_RecalcFramerate(48000.0), S_OK);
    LONG frame = 0;
    EXPECT_EQ(control->TimeToFrame(1000, &frame), S_OK);
    EXPECT_EQ(frame, 48000);
    // Negative times keep their sign: -1 ms at 48000 frames a second is -48 frames.
    EXPECT_EQ(control->TimeToFrame(-1, &frame), S_OK);
    EXPECT_EQ(frame, -48);
}

TEST_F(ViewTest, NullOutArgumentsAreRefused)
{
    EXPECT_EQ(control->FrameToTime(1, nullptr), E_POINTER);
    EXPECT_EQ(control->TimeToFrame(1, nullptr), E_POINTER);
    EXPECT_EQ(control->GetStartView(nullptr), E_POINTER);
    EXPECT_EQ(control->GetEndView(nullptr), E_POINTER);
    EXPECT_EQ(control->get_StartView(nullptr), E_POINTER);
    EXPECT_EQ(control->get_EndView(nullptr), E_POINTER);
    // The view of a new control starts at 0, so the -1 shows that the getter wrote its result.
    LONG start = -1;
    LONG end = -1;
    EXPECT_EQ(control->GetStartView(&start), S_OK);
    EXPECT_EQ(control->GetEndView(&end), S_OK);
    EXPECT_EQ(View(start, end), View(0, 1000000));
}

// A span that is too short grows at its end, and at its start only when MaxPos is in the way. So
// 0..10 becomes 0..76800, while 999990..1000000 becomes 923200..1000000. With full zoom the
// minimum comes from the axis width and the rate: 800 pixels at 40 per frame allow 20 frames, at 5
// per frame 160.
TEST_F(ViewTest, SetViewRangeKeepsTheMinimumSpan)
{
    struct Case {
        double rate;
        VARIANT_BOOL fullZoom;
        LONG s, e;
        View expected;
    };
    const Case cases[] = {
        {48000.0, VARIANT_FALSE, 0, 10, {0, 76800}},
        {48000.0, VARIANT_FALSE, 1000000 - 10, 1000000, {1000000 - 76800, 1000000}},
        {48000.0, VARIANT_FALSE, 100000, 200000, {100000, 200000}},
        {48000.0, VARIANT_FALSE, -50, 2000000, {0, 1000000}},
        {25.0, VARIANT_TRUE, 100, 101, {100, 120}},    // 800 / 40 frames
        {48000.0, VARIANT_TRUE, 100, 101, {100, 260}}, // 800 / 5 frames
        {48000.0, VARIANT_TRUE, 500, 500, {500, 660}},
    };
    activateWithSize(kWidth800, 200);
    // The cases share one control. Each sets the rate, the zoom mode and both ends of the view, so
    // nothing carries over from the case before.
    for (const Case& c : cases) {
        ASSERT_EQ(control->put_RecalcFramerate(c.rate), S_OK);
        ASSERT_EQ(control->put_FullZoom(c.fullZoom), S_OK);
        EXPECT_EQ(control->SetViewRange(c.s, c.e), S_OK);
        EXPECT_EQ(view(), c.expected) << c.s << ".." << c.e << " at " << c.rate << " full " << c.fullZoom;
    }
}

// The order matters: the first call must come before any site has given the control a width.
TEST_F(ViewTest, FullZoomWithoutAWindowUsesTheLastKnownWidth)
{
    control->put_RecalcFramerate(25.0);
    control->put_FullZoom(VARIANT_TRUE);
    // Never on a window: the axis is unknown and the span is one frame.
    control->SetViewRange(100, 100);
    EXPECT_EQ(view(), View(100, 101));

    activateWithSize(kWidth800, 200);
    control->SetViewRange(100, 101);
    EXPECT_EQ(view(), View(100, 120));
    // With the site gone the 800 pixels are still remembered, so the empty range at 300 grows by
    // 800 / 40 = 20 frames and not by one.
    nuv::test::inPlace(control)->SetSite(nullptr);
    control->SetViewRange(300, 300);
    EXPECT_EQ(view(), View(300, 320));
}

TEST_F(ViewTest, SetViewRangeAlwaysFiresViewRangeChangeAndDoesNotRepaint)
{
    HeadlessSite& s = activateWithSize(kWidth800, 200);
    RecordingSink* sink = connect();
    // Taken after activation, so frames drawn while the control was being set up do not count.
    const int presents = s.presentCount();
    control->SetViewRange(0, 1000000);  // the current view
    control->SetViewRange(0, 1000000);
    control->SetViewRange(5000, 90000);
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_ViewRangeChange, DISPID_ViewRangeChange, DISPID_ViewRangeChange}));
    EXPECT_EQ(s.presentCount(), presents);
}

// Writing the option repaints once but leaves the stored view as it is. Only the next SetViewRange
// applies the smaller minimum, so the same request for 1000..1100 first gives 76800 frames and
// later 160.
TEST_F(ViewTest, FullZoomTakesEffectAtTheNextViewChange)
{
    HeadlessSite& s = activateWithSize(kWidth800, 200);
    control->SetViewRange(1000, 1100);
    ASSERT_EQ(view(), View(1000, 77800));
    const int presents = s.presentCount();
    control->put_FullZoom(VARIANT_TRUE);
    EXPECT_EQ(s.presentCount(), presents + 1);
    VARIANT_BOOL stored = 0;
    control->get_FullZoom(&stored);
    EXPECT_EQ(stored, VARIANT_TRUE);
    EXPECT_EQ(view(), View(1000, 77800));
    control->SetViewRange(1000, 1100);
    EXPECT_EQ(view(), View(1000, 1160));
}

TEST_F(ViewTest, RangeWritesResetTheViewAndTheScaleSelection)
{
    HeadlessSite& s = activateWithSize(kWidth800, 200);
    RecordingSink* sink = connect();
    selectOnScale(100, 200);
    control->SetViewRange(300000, 400000);
    // The selection and the view change above fire events of their own, which must not mix with
    // those of the range writes.
    sink->events.clear();

    int presents = s.presentCount();
    // A refused value still returns S_OK, so callers can only notice it by reading MinPos back.
    // Equality with MaxPos is refused as well, which keeps the range from becoming empty.
    EXPECT_EQ(control->put_MinPos(2000000), S_OK);  // not below MaxPos: ignored
    EXPECT_EQ(control->put_MinPos(1000000), S_OK);
    LONG value = 0;
    control->get_MinPos(&value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(s.presentCount(), presents);
    EXPECT_TRUE(sink->events.empty());

    EXPECT_EQ(control->put_MinPos(500), S_OK);
    control->get_MinPos(&value);
    EXPECT_EQ(value, 500);
    // Writing MinPos discards the view of 300000..400000 and shows the whole new range. The scale
    // selection collapses onto the new MinPos, and that move is what raises PosChange.
    EXPECT_EQ(view(), View(500, 1000000));
    EXPECT_EQ(scaleSelection(), View(500, 500));
    EXPECT_EQ(sink->ids(), std::vector<DISPID>{DISPID_PosChange});  // no ViewRangeChange
    EXPECT_GT(s.presentCount(), presents);

    // The selection is already at MinPos: no second PosChange.
    sink->events.clear();
    control->put_MinPos(500);
    EXPECT_TRUE(sink->events.empty());

    // MaxPos leaves the view alone; the next SetViewRange brings it into range.
    presents = s.presentCount();
    EXPECT_EQ(control->put_MaxPos(500), S_OK);  // not above MinPos: ignored
    EXPECT_EQ(s.presentCount(), presents);
    // A fresh selection is needed here, because one that already sits at MinPos would raise no
    // PosChange.
    selectOnScale(600, 700);
    sink->events.clear();
    EXPECT_EQ(control->put_MaxPos(200000), S_OK);
    control->get_MaxPos(&value);
    EXPECT_EQ(value, 200000);
    // The view may end beyond MaxPos for a while: it still reaches 1000000 although the range now
    // stops at 200000.
    EXPECT_EQ(view(), View(500, 1000000));
    EXPECT_EQ(scaleSelection(), View(500, 500));
    EXPECT_EQ(sink->ids(), std::vector<DISPID>{DISPID_PosChange});
    EXPECT_GT(s.presentCount(), presents);
    // Clamped to 50 000 frames at MaxPos, the view widens back to the minimum span.
    control->SetViewRange(150000, 1000000);
    EXPECT_EQ(view(), View(200000 - 76800, 200000));
}

TEST_F(ViewTest, RangeAtTheEndsOfThirtyTwoBits)
{
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    control->put_MaxPos(kMax);
    control->put_MinPos(kMin);
    EXPECT_EQ(view(), View(kMin, kMax));
    control->SetViewRange(kMax - 10, kMax);
    EXPECT_EQ(view(), View(kMax - 76800, kMax));
    control->ZoomOut();  // the doubled view passes both ends of 32 bits
    control->ZoomOut();
    control->ZoomOut();
    const View afterZoom = view();
    EXPECT_LT(afterZoom.first, afterZoom.second);
    EXPECT_EQ(afterZoom.second, kMax);
    timeLines->frames().storeSurfacesStale(false);
    control->ZoomFull();
    EXPECT_EQ(view(), View(kMin, kMax));
    EXPECT_TRUE(timeLines->frames().surfacesStale());  // no window: no frame has used it up
    control->ZoomOut();
    EXPECT_EQ(view(), View(kMin, kMax));
}

// Each step starts from the view the previous one left, so the order of the table is part of the
// test. An empty selection zooms around its position: 1000000 frames halved around 500000 give
// 250000..750000. A real selection becomes the view itself. Clamping cuts one end without moving
// the other: 500000 frames around 200000 would be -50000..450000 and become 0..450000.
TEST_F(ViewTest, ZoomFollowsTheScaleSelection)
{
    HeadlessSite& s = activateWithSize(kWidth800, 200);
    RecordingSink* sink = connect();
    struct Step {
        LONG a, c;  // scale selection before the step; -1: leave it
        HRESULT (IATimeLines::*zoom)();
        View expected;
    };
    const Step steps[] = {
        {500000, 500000, &IATimeLines::ZoomIn, {250000, 750000}},
        {-1, -1, &IATimeLines::ZoomOut, {0, 1000000}},
        {100000, 200000, &IATimeLines::ZoomIn, {100000, 200000}},
        {-1, -1, &IATimeLines::ZoomFull, {0, 1000000}},
        {200009, 200000, &IATimeLines::ZoomIn, {0, 450000}},  // under 10 apart: around the start, clamped
        {0, 0, &IATimeLines::ZoomIn, {0, 112500}},
        {0, 0, &IATimeLines::ZoomIn, {0, 76800}},  // half of 112 500 is below the minimum span
    };
    for (const Step& step : steps) {
        if (step.a >= 0)
            selectOnScale(step.a, step.c);
        // Cleared after the selection is set, so that only events of the zoom are compared. The
        // frame count is read here for the same reason.
        sink->events.clear();
        const int presents = s.presentCount();
        EXPECT_EQ((control.get()->*step.zoom)(), S_OK);
        EXPECT_EQ(view(), step.expected) << step.a << ", " << step.c;
        EXPECT_EQ(sink->ids(), std::vector<DISPID>{DISPID_ViewRangeChange});
        EXPECT_EQ(s.presentCount(), presents + 1);
    }
}

TEST_F(ViewTest, ZoomWithoutAScaleDoesNothing)
{
    HeadlessSite& s = activateWithSize(kWidth800, 200);
    RecordingSink* sink = connect();
    const ComPtr<IAScale> kept = timeLines->exchangeScaleObject(nullptr);  // only a failed construction leaves this
    const int presents = s.presentCount();
    control->ZoomIn();
    control->ZoomOut();
    control->ZoomFull();
    EXPECT_EQ(view(), View(0, 1000000));
    EXPECT_TRUE(sink->events.empty());
    EXPECT_EQ(s.presentCount(), presents);
    // Range writes skip the scale too.
    control->put_MinPos(10);
    EXPECT_EQ(view(), View(10, 1000000));
    timeLines->exchangeScaleObject(kept);
}

TEST_F(ViewTest, HorizontalBarFollowsTheViewAndTheViewFollowsTheBar)
{
    siteWithoutFrames(kWidth800, 200);
    RecordingSink* sink = connect();
    // Without full zoom the minimum span of 76800 would be longer than the whole range of 1000
    // frames, and a view of 300 could not exist.
    control->put_FullZoom(VARIANT_TRUE);
    control->put_MinPos(1000);
    control->put_MaxPos(2000);
    control->SetViewRange(1500, 1800);
    auto& bar = timeLines->hScrollBar();
    EXPECT_FALSE(bar.exists());  // nothing to reset until a frame creates it
    EXPECT_FALSE(timeLines->applyHScrollPosition());

    // No frame runs on this site, so the bar is created by hand. The view is then set again
    // because the earlier call had no bar to update.
    bar.create();
    control->SetViewRange(1500, 1800);
    EXPECT_EQ(bar.minimum(), 0);
    // The bar counts frames from MinPos. A range of 1000 less a view of 300 leaves 700 to scroll,
    // the page is 300 / 1000, and the position is 1500 - 1000 = 500.
    EXPECT_EQ(bar.maximum(), 700);
    EXPECT_DOUBLE_EQ(bar.pageRatio(), 0.3);
    EXPECT_EQ(bar.position(), 500);

    // A frame with the bar where the view put it changes nothing.
    sink->events.clear();
    EXPECT_FALSE(timeLines->applyHScrollPosition());
    EXPECT_EQ(view(), View(1500, 1800));
    EXPECT_TRUE(sink->events.empty());

    // The user moved the bar: the view keeps its length and the event fires once.
    bar.setPosition(650);
    EXPECT_TRUE(timeLines->applyHScrollPosition());
    // The new start is MinPos plus the bar position, 1000 + 650, and the end follows 300 frames
    // later.
    EXPECT_EQ(view(), View(1650, 1950));
    EXPECT_EQ(sink->ids(), std::vector<DISPID>{DISPID_ViewRangeChange});

    // A narrower range reclamps the bar: the view ends at MaxPos.
    control->put_MaxPos(1800);
    // The range is now 800 frames, so 800 - 300 = 500 is the furthest position and the bar is
    // pulled back from 650. The view itself waits until the position is applied.
    EXPECT_EQ(bar.maximum(), 500);
    EXPECT_EQ(bar.position(), 500);
    sink->events.clear();
    EXPECT_TRUE(timeLines->applyHScrollPosition());
    EXPECT_EQ(view(), View(1500, 1800));
    EXPECT_EQ(sink->ids(), std::vector<DISPID>{DISPID_ViewRangeChange});

    // A range shorter than the view: the bar has nowhere to go, and a frame
    // must not move the view in front of MinPos.
    control->put_MaxPos(1100);
    // Range less view is 100 - 300, which is held at 0 instead of going negative. Applying it puts
    // the view at MinPos with its length of 300 kept, so it ends past MaxPos.
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_EQ(bar.position(), 0);
    timeLines->applyHScrollPosition();
    EXPECT_EQ(view(), View(1000, 1300));
}

// The height is worked out from the options and the view on each request: under vtAuto the bar
// takes room only while part of the range is out of view. ScrollVisible brings it back after vtNo,
// and a shown bar is as high as its Width option.
TEST_F(ViewTest, HorizontalBarHeightFollowsItsOptions)
{
    activateWithSize(kWidth800, 200);
    ComPtr<IAScrollBarOptions> options;
    control->get_HScroll(options.put());
    EXPECT_EQ(timeLines->hScrollHeight(), 0);  // whole range in view, vtAuto
    control->SetViewRange(0, 500000);
    EXPECT_EQ(timeLines->hScrollHeight(), 16);
    options->put_Visible(vtNo);
    EXPECT_EQ(timeLines->hScrollHeight(), 0);
    control->put_ScrollVisible(VARIANT_TRUE);
    options->put_Width(20);
    EXPECT_EQ(timeLines->hScrollHeight(), 20);
}

TEST_F(ViewTest, PixelMappingUsesTheHeaderAndTheBorderStyle)
{
    activateWithSize(kWidth800, 200);
    // The client width of 867 less the 67 pixels in front of the axis.
    EXPECT_EQ(timeLines->timeAxisWidth(), 800);
    model::ControlContext& context = *timeLines;
    EXPECT_EQ(context.posToX(0, kWidth800, 0), 67);
    // The mappings do not share one right end: posToX puts MaxPos at 864, xToPos reaches it at
    // 865, and the full range measures 865 - 67 = 798 pixels. Code that mixes them must allow for
    // that pixel.
    EXPECT_EQ(context.posToX(0, kWidth800, 1000000), kWidth800 - 3);
    EXPECT_EQ(timeLines->xToPos(0, kWidth800, kWidth800 - 2, false), 1000000);
    // This x lies in front of the axis, yet the result stays at MinPos and does not go negative.
    EXPECT_EQ(timeLines->xToPos(0, kWidth800, 0, true), 0);
    EXPECT_EQ(timeLines->posLenToPixels(0, kWidth800, 1000000), 798);

    control->put_BorderStyle(bsSingle);  // line bodies without a box: inset 0
    // Without the inset the axis starts one pixel earlier, at 66, and so gains one: 867 - 66 =
    // 801. Its right end moves out by one as well.
    EXPECT_EQ(timeLines->timeAxisWidth(), 801);
    EXPECT_EQ(context.posToX(0, kWidth800, 0), 66);
    EXPECT_EQ(context.posToX(0, kWidth800, 1000000), kWidth800 - 2);
    control->put_BorderStyle(bsNone);
    EXPECT_EQ(context.posToX(0, kWidth800, 0), 67);
}

TEST_F(ViewTest, ViewChangesMarkOnlyTheVisibleLinesDirty)
{
    siteWithoutFrames(kWidth800, 200);
    for (int i = 0; i < 5; ++i)
        addLine();
    const auto clean = [&] {
        for (const auto& line : timeLines->lineCollection().lines())
            line->setDirty(false);
    };
    const auto dirty = [&] {
        std::vector<bool> flags;
        for (const auto& line : timeLines->lineCollection().lines())
            flags.push_back(line->isDirty());
        return flags;
    };
    // Layout height 198 with scale 24 and, for a partial view, the bar 16:
    // line bottoms 84, 144, 204 - the third reaches the bottom.
    clean();
    control->SetViewRange(0, 500000);
    EXPECT_EQ(dirty(), (std::vector<bool>{true, true, true, false, false}));

    // Scrolled down by 100: bottoms -16, 44, 104, 164, 224.
    timeLines->view().storeVerticalScrollOffset(100);
    clean();
    control->SetViewRange(0, 600000);
    EXPECT_EQ(dirty(), (std::vector<bool>{false, true, true, true, true}));

    clean();
    control->put_MinPos(10);
    EXPECT_EQ(dirty(), (std::vector<bool>{false, true, true, true, true}));
}

TEST_F(ViewTest, ScrollIntoViewMovesTheVerticalBarAsLittleAsPossible)
{
    siteWithoutFrames(kWidth800, 200);
    for (int i = 0; i < 5; ++i)
        addLine();
    // Layout height 198, scale 24, no horizontal bar: a lines region of 174
    // for 300 pixels of lines.
    const auto lineRect = [&](int index, LONG offset) {
        const LONG top = 24 + index * 60 - offset;
        return RECT{0, top, 700, top + 60};
    };
    auto& bar = timeLines->vScrollBar();
    EXPECT_FALSE(timeLines->scrollIntoView(lineRect(4, 0)));  // no vertical bar yet

    bar.create();
    bar.setRange(0, 126, 174.0 / 300.0);
    EXPECT_TRUE(timeLines->scrollIntoView(lineRect(4, 0)));  // below: bottom meets the region's bottom
    EXPECT_EQ(bar.position(), 126);
    EXPECT_EQ(timeLines->view().verticalScrollOffset(), 126);
    EXPECT_FALSE(timeLines->scrollIntoView(lineRect(3, 126)));  // [54, 114) relative: inside
    EXPECT_TRUE(timeLines->scrollIntoView(lineRect(1, 126)));   // above: top meets the region's top
    EXPECT_EQ(bar.position(), 60);
    EXPECT_TRUE(timeLines->scrollIntoView(lineRect(0, 60)));
    EXPECT_EQ(bar.position(), 0);
}

TEST_F(ViewTest, MoveCursorPagingGoesThroughSetViewRange)
{
    activateWithSize(kWidth800, 200);
    RecordingSink* sink = connect();
    control->SetViewRange(0, 100000);
    sink->events.clear();
    // The end of the view still counts as inside, so only a position beyond it turns the page. The
    // next page starts at the old end and keeps the length.
    EXPECT_FALSE(timeLines->pageViewForMoveCursor(100000));
    EXPECT_TRUE(sink->events.empty());
    EXPECT_TRUE(timeLines->pageViewForMoveCursor(100001));
    EXPECT_EQ(view(), View(100000, 200000));
    EXPECT_EQ(sink->ids(), std::vector<DISPID>{DISPID_ViewRangeChange});
    control->SetViewRange(950000, 1000000);  // widened to 76 800 back from MaxPos
    EXPECT_EQ(view(), View(923200, 1000000));
    // At MaxPos there is no further page: clamping leads back to the same view, yet the call still
    // returns true. The result therefore does not prove that the view moved.
    EXPECT_TRUE(timeLines->pageViewForMoveCursor(1000001));
    EXPECT_EQ(view(), View(923200, 1000000));
}

TEST_F(ViewTest, VerticalBarLayoutFollowsTheLinesAndItsOptions)
{
    siteWithoutFrames(kWidth800, 200);
    for (int i = 0; i < 5; ++i)
        addLine();
    auto& bar = timeLines->vScrollBar();
    // 300 pixels of lines in a region of 198 - 24 = 174.
    EXPECT_TRUE(timeLines->applyVScrollLayout());
    ASSERT_TRUE(bar.exists());
    EXPECT_EQ(bar.maximum(), 126);
    EXPECT_DOUBLE_EQ(bar.pageRatio(), 174.0 / 300.0);
    EXPECT_EQ(bar.rect().left, kWidth800 - 1 - 16);
    EXPECT_EQ(bar.rect().bottom, 199);
    bar.setPosition(100);
    EXPECT_TRUE(timeLines->applyVScrollLayout());
    EXPECT_EQ(timeLines->view().verticalScrollOffset(), 100);

    // Everything fits again: the bar goes, the offset with it.
    control->Delete(0);
    control->Delete(0);
    control->Delete(0);
    timeLines->frames().storeSurfacesStale(false);
    EXPECT_FALSE(timeLines->applyVScrollLayout());
    EXPECT_FALSE(bar.exists());
    EXPECT_TRUE(timeLines->frames().surfacesStale());
    EXPECT_EQ(timeLines->view().verticalScrollOffset(), 0);

    ComPtr<IAScrollBarOptions> options;
    control->get_VScroll(options.put());
    options->put_Visible(vtYes);
    EXPECT_TRUE(timeLines->applyVScrollLayout());
    EXPECT_EQ(bar.maximum(), 0);
    EXPECT_DOUBLE_EQ(bar.pageRatio(), 1.0);
    for (int i = 0; i < 5; ++i)
        addLine();
    options->put_Visible(vtNo);
    EXPECT_FALSE(timeLines->applyVScrollLayout());
    EXPECT_FALSE(bar.exists());
}
