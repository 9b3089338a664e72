// The frame's regions and layers: the outer frame per border style, where
// the lines and their bodies start, line tops and heights with scrolling and
// fixed lines, the control caption, and the bars the frame lays out.
#include "RenderFixture.h"

#include "model/Line.h"
#include "platform/gfx/Surface.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>

namespace nuv::test {
namespace {

class FrameLayoutTest : public RenderTest {};

TEST_F(FrameLayoutTest, OuterFrameLineBoxAndBodyPerBorderStyle)
{
    const gfx::Argb highlight = system(COLOR_BTNHIGHLIGHT);
    const gfx::Argb shadow = system(COLOR_BTNSHADOW);
    const gfx::Argb border = system(COLOR_BTNSHADOW);
    struct Case {
        BorderStyle style;
        int inset;                       // of the frame rectangle
        gfx::Argb frameTopLeft, frameBottomRight, frameTopRight;
        gfx::Argb lineTopLeft, lineBottomRight;
        bool bodyBox;                    // the body has a one-pixel box
        gfx::Argb bodyLeftEdge;
    } cases[] = {
        {bsNone, 0, 0, 0, 0, highlight, shadow, true, shadow},
        {bsSingle, 1, border, border, border, border, border, false, 0},
        {bsLowered, 1, shadow, highlight, highlight, highlight, shadow, true, shadow},
        {bsRaised, 1, highlight, shadow, shadow, shadow, highlight, true, highlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        control->put_BorderStyle(c.style);
        show(300, 120);
        auto line = addLine();
        const auto frame = paint();
        const gfx::Argb back = system(COLOR_BTNFACE);
        if (c.inset) {
            EXPECT_EQ(frame.at(0, 0), c.frameTopLeft);
            EXPECT_EQ(frame.at(0, 60), c.frameTopLeft);
            EXPECT_EQ(frame.at(299, 119), c.frameBottomRight);
            EXPECT_EQ(frame.at(299, 60), c.frameBottomRight);
            EXPECT_EQ(frame.at(299, 0), c.frameTopRight);
            EXPECT_EQ(frame.at(0, 119), c.frameTopRight);
        } else {
            EXPECT_EQ(frame.at(0, 119), back);  // no outer frame
        }
        // The line: from the frame's left edge, under the 24-pixel scale band.
        const int l = c.inset, top = c.inset + 24;
        EXPECT_EQ(frame.at(l, top), c.lineTopLeft);
        EXPECT_EQ(frame.at(l + 30, top), c.lineTopLeft);
        EXPECT_EQ(frame.at(l + 30, top + 59), c.lineBottomRight);
        EXPECT_EQ(frame.at(299 - c.inset, top + 30), c.lineBottomRight);  // right edge of the line
        EXPECT_EQ(frame.at(l + 30, top + 60), back);                     // below the last line
        // The body: its box at HeaderLen + 4, its first time-axis pixel at BodyLeft.
        const int bodyEdge = l + headerLen() + 4;
        const gfx::Argb body = colour(model::ItemColorsState().backColor);
        const gfx::Argb headerFill = system(COLOR_BTNFACE);
        EXPECT_EQ(frame.at(bodyEdge - 1, top + 30), headerFill);
        if (c.bodyBox) {
            EXPECT_EQ(frame.at(bodyEdge, top + 30), c.bodyLeftEdge);
            EXPECT_EQ(frame.at(bodyEdge + 10, top + 1), c.bodyLeftEdge);  // its top edge
            EXPECT_EQ(frame.at(bodyEdge + 1, top + 30), body);
            EXPECT_EQ(timeLines->bodyLeft(l), bodyEdge + 1);
        } else {
            EXPECT_EQ(frame.at(bodyEdge, top + 30), body);
            EXPECT_EQ(timeLines->bodyLeft(l), bodyEdge);
        }
        control->Delete(0);
    }
}

TEST_F(FrameLayoutTest, LineTopsFollowTheHeightsTheScrollOffsetAndTheFixedLines)
{
    show(200, 200);
    const gfx::Argb highlight = system(COLOR_BTNHIGHLIGHT);
    const gfx::Argb shadow = system(COLOR_BTNSHADOW);
    for (int i = 0; i < 5; ++i)
        addLine();
    // 300 pixels of lines in a region of 198 - 24 = 174: the vertical bar
    // takes 16 columns, its range is 0 ... 126.
    auto frame = paint();
    const auto& bar = timeLines->vScrollBar();
    ASSERT_TRUE(bar.exists());
    EXPECT_EQ(bar.maximum(), 126);
    EXPECT_EQ(frame.at(10, 25), highlight);        // line 0's top edge
    EXPECT_EQ(frame.at(10, 25 + 59), shadow);      // its bottom edge
    EXPECT_EQ(frame.at(10, 25 + 60), highlight);   // line 1 follows at once
    EXPECT_EQ(frame.at(199 - 16 - 1, 60), shadow);  // the lines end where the bar begins

    // The last line scrolled into view: its bottom meets the region's bottom.
    control->MakeVisible(4);
    EXPECT_EQ(bar.position(), 126);
    frame = paint();
    EXPECT_EQ(frame.at(10, 198), shadow);                     // line 4's bottom edge
    EXPECT_EQ(frame.at(10, 25 + 180 - 126), highlight);       // line 3's top
    const RECT stored = com::implementationOf<model::Line>(timeLines->lineCollection().lines()[3].get())->lineRect();
    EXPECT_EQ(stored.top, 24 + 180 - 126);                    // lines-surface top moved down by S
    EXPECT_EQ(stored.bottom - stored.top, 60);

    // A fixed first line stays at the top, over the lines scrolled under it.
    control->put_FixedLines(1);
    frame = paint();
    EXPECT_EQ(frame.at(10, 25), highlight);
    EXPECT_EQ(frame.at(10, 25 + 59), shadow);
    EXPECT_EQ(com::implementationOf<model::Line>(timeLines->lineCollection().lines()[0].get())->lineRect().top, 24);
}

TEST_F(FrameLayoutTest, CaptionIsCentredOverTheEmptyControl)
{
    show(300, 120);
    control->put_Caption(Bstr("No lines yet").get());
    const auto frame = paint();
    const gfx::Argb back = system(COLOR_BTNFACE);
    const RECT ink = inkBox(frame, RECT{1, 25, 299, 119}, back);
    ASSERT_LT(ink.left, ink.right);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 150, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 60, 3);
    EXPECT_GT(ink.right - ink.left, 40);

    // Lines cover it: the caption lies under every later layer.
    for (int i = 0; i < 2; ++i)
        addLine();
    const auto covered = paint();
    const RECT underLines = inkBox(covered, RECT{headerLen() + 10, 40, 280, 80}, colour(model::ItemColorsState().backColor));
    EXPECT_GE(underLines.left, underLines.right);  // only body fill there
}

TEST_F(FrameLayoutTest, TheFrameAppliesTheHorizontalBar)
{
    show(400, 150);
    auto& bar = timeLines->hScrollBar();
    paint();
    EXPECT_FALSE(bar.exists());  // the whole range is in view
    control->SetViewRange(0, 500000);
    paint();
    ASSERT_TRUE(bar.exists());
    EXPECT_EQ(bar.maximum(), 500000);
    EXPECT_EQ(bar.position(), 0);
    EXPECT_EQ(bar.rect().top, 149 - 16);
    EXPECT_EQ(bar.rect().bottom, 149);

    bar.setPosition(250000);  // the user moved the thumb
    paint();
    LONG start = 0, end = 0;
    control->get_StartView(&start);
    control->get_EndView(&end);
    EXPECT_EQ(start, 250000);
    EXPECT_EQ(end, 750000);

    control->SetViewRange(0, 1000000);
    control->put_ScrollVisible(VARIANT_TRUE);
    paint();
    EXPECT_TRUE(bar.exists());  // kept while ScrollVisible
    control->put_ScrollVisible(VARIANT_FALSE);
    paint();
    EXPECT_FALSE(bar.exists());
}

TEST_F(FrameLayoutTest, AutoScrollStepsMoveTheVerticalBarWithinItsRange)
{
    HeadlessSite& s = show(200, 200);
    addLine();
    int presented = s.presentCount();
    timeLines->autoScrollStep(5);  // everything fits: no bar, no frame
    EXPECT_EQ(s.presentCount(), presented);
    for (int i = 0; i < 4; ++i)
        addLine();  // 300 pixels of lines in 174: the bar's range is 0 ... 126
    const auto& bar = timeLines->vScrollBar();
    presented = s.presentCount();
    timeLines->autoScrollStep(5);
    EXPECT_EQ(bar.position(), 5);
    EXPECT_EQ(timeLines->view().verticalScrollOffset(), 5);
    EXPECT_EQ(s.presentCount(), presented + 1);
    EXPECT_EQ(s.lastFrame()->at(10, 25 + 60 - 5), system(COLOR_BTNHIGHLIGHT));  // line 1's top moved up
    timeLines->autoScrollStep(1000);
    EXPECT_EQ(bar.position(), 126);
    timeLines->autoScrollStep(-5);
    EXPECT_EQ(bar.position(), 121);
}

TEST_F(FrameLayoutTest, AFrameIsPresentedWholeAndItsPngMatchesIt)
{
    HeadlessSite& s = show(320, 200);
    addLine(u"Drums");
    const auto frame = paint();
    const RECT changed = s.presentedRects().back();
    EXPECT_EQ(changed.left, 0);
    EXPECT_EQ(changed.top, 0);
    EXPECT_EQ(changed.right, 320);
    EXPECT_EQ(changed.bottom, 200);

    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/frame.png";
    ASSERT_TRUE(s.writeLastFramePng(path));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png), 320);
    cairo_surface_flush(png);
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            differing += reinterpret_cast<const uint32_t*>(data + y * stride)[x] != frame.at(x, y);
    cairo_surface_destroy(png);
    std::remove(path.c_str());
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace nuv::test
