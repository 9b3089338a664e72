// Line headers and bodies: the check box and its mark, caption places, the
// colour set by state, and the level ticks beside audio selections.
#include "RenderFixture.h"

#include "model/Line.h"
#include "model/Selection.h"
#include "render/LevelTicks.h"
#include "render/Fonts.h"

namespace nuv::test {
namespace {

class LineDrawingTest : public RenderTest {
protected:
    // One line of height 60 at the top of a 300 x 100 control: its rectangle
    // starts at (1, 25) in client coordinates.
    static constexpr int kLeft = 1;
    static constexpr int kTop = 25;
};

TEST_F(LineDrawingTest, CheckBoxSitsCentredWithTheMarkOnePixelUpAndRight)
{
    show(300, 100);
    auto line = addLine();
    const gfx::Argb back = colour(model::ItemColorsState().backColor);
    auto frame = paint();
    const int y0 = (0 + 60 - 13) / 2;  // on the lines surface
    const int boxLeft = kLeft + 4, boxTop = kTop + y0;
    // Sunken 13 x 13 box: shadow top-left, highlight bottom-right, back inside.
    EXPECT_EQ(frame.at(boxLeft, boxTop), system(COLOR_BTNSHADOW));
    EXPECT_EQ(frame.at(boxLeft + 12, boxTop + 12), system(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(frame.at(boxLeft + 13, boxTop + 6), system(COLOR_BTNFACE));  // header fill beyond it
    // The mark is black, drawn from (l + 5, y0 - 1); its lowest pixel is row 10 of the glyph.
    const RECT mark = inkBox(frame, RECT{boxLeft + 1, boxTop + 1, boxLeft + 12, boxTop + 12}, back);
    EXPECT_EQ(frame.at(kLeft + 5 + 4, kTop + y0 - 1 + 10), 0xFF000000u);
    EXPECT_GE(mark.left, kLeft + 5);
    EXPECT_LE(mark.bottom, kTop + y0 - 1 + 11);
    const RECT hit = com::implementationOf<model::Line>(line.get())->checkBoxRect();
    EXPECT_EQ(hit.left, 4);
    EXPECT_EQ(hit.top, y0 + 24);  // moved down by the scale height
    EXPECT_EQ(hit.right, 17);
    EXPECT_EQ(hit.bottom, y0 + 13 + 24);

    line->put_Checked(VARIANT_FALSE);
    frame = paint();
    const RECT empty = inkBox(frame, RECT{boxLeft + 1, boxTop + 1, boxLeft + 12, boxTop + 12}, back);
    EXPECT_GE(empty.left, empty.right);  // no mark

    control->put_BorderStyle(bsSingle);  // flat box of back colour
    frame = paint();
    EXPECT_EQ(frame.at(boxLeft, boxTop), back);
    EXPECT_EQ(frame.at(boxLeft + 12, boxTop + 12), back);
}

TEST_F(LineDrawingTest, CaptionStartsAfterTheCheckBoxOrNearTheEdge)
{
    show(300, 100);
    auto line = addLine(u"Track");
    const gfx::Argb header = system(COLOR_BTNFACE);
    const gfx::TextSize size = gfx::TextEngine::instance().measure(render::defaultCaptionFont(), u"Track");
    for (const bool withBox : {true, false}) {
        line->put_CheckBox(withBox ? VARIANT_TRUE : VARIANT_FALSE);
        const auto frame = paint();
        const int x = kLeft + (withBox ? 20 : 3);
        const int y = kTop + (60 - size.height) / 2;
        const RECT ink = inkBox(frame, RECT{kLeft + 19, kTop + 1, kLeft + headerLen() + 3, kTop + 59}, header);
        const RECT all = inkBox(frame, RECT{kLeft + 1, kTop + 1, kLeft + headerLen() + 3, kTop + 59}, header);
        // Smoothed glyph edges may reach one pixel past the logical box.
        if (withBox) {
            EXPECT_GE(ink.left, x - 1);
            EXPECT_LE(ink.left, x + 2);
        } else {
            EXPECT_GE(all.left, x - 1);
            EXPECT_LE(all.left, x + 2);
            EXPECT_TRUE(com::implementationOf<model::Line>(line.get())->checkBoxRect().right == 0);
        }
        EXPECT_LE(all.right, x + size.width + 1);
        EXPECT_GE(all.right, x + size.width - 3);
        EXPECT_GE(all.top, y - 1);
        EXPECT_LE(all.bottom, y + size.height + 1);
    }
    // The header is as wide as the widest caption needs: 43 at least, plus 19.
    EXPECT_EQ(headerLen(), std::max(43, size.width) + 19);
    line->put_Caption(Bstr("A much longer caption for the header").get());
    const gfx::TextSize longer =
        gfx::TextEngine::instance().measure(render::defaultCaptionFont(), u"A much longer caption for the header");
    EXPECT_EQ(headerLen(), longer.width + 19);
}

TEST_F(LineDrawingTest, ColourSetFollowsSelectionAndEnabledState)
{
    show(300, 160);
    auto first = addLine();
    auto second = addLine();
    ComPtr<IAItemColors> normal, selected, disabled;
    first->get_Colors(normal.put());
    first->get_SelectedColors(selected.put());
    first->get_DisableColors(disabled.put());
    normal->put_CaptionBackColor(RGB(10, 0, 0));
    selected->put_CaptionBackColor(RGB(0, 20, 0));
    disabled->put_CaptionBackColor(RGB(0, 0, 30));
    const int headerX = kLeft + 2;  // inside the header, left of the check box
    const int y = kTop + 30;
    struct Case {
        LONG selectedIndex;
        VARIANT_BOOL enabled;
        OLE_COLOR expected;
    } cases[] = {
        {-1, VARIANT_TRUE, RGB(10, 0, 0)},
        {0, VARIANT_TRUE, RGB(0, 20, 0)},
        {1, VARIANT_TRUE, RGB(10, 0, 0)},
        {0, VARIANT_FALSE, RGB(0, 0, 30)},  // disabled wins over selected
        {-1, VARIANT_FALSE, RGB(0, 0, 30)},
    };
    for (const Case& c : cases) {
        control->put_SelectedIndex(c.selectedIndex);
        first->put_Enabled(c.enabled);
        EXPECT_EQ(paint().at(headerX, y), colour(c.expected)) << c.selectedIndex << " " << c.enabled;
    }
}

TEST(LevelTicks, RowsAndWidthsFollowTheBand)
{
    // Body of a 60-pixel line at the top: rows 1 ... 58, inset 1, no label:
    // band 10 ... 52, half 21, so full scale is 18.66 rows from the centre.
    const auto ticks = render::levelTicks(render::waveBand(1, 59, 1, 0));
    const std::vector<std::pair<int, int>> expected{{13, 6}, {51, 6}, {32, 4}, {22, 2}, {41, 2},
                                                    {17, 2}, {36, 2}, {26, 2}, {45, 2}};
    std::vector<std::pair<int, int>> actual;
    for (const render::LevelTick& tick : ticks)
        actual.emplace_back(tick.y, tick.width);
    EXPECT_EQ(actual, expected);

    // A label row moves the band up; short bodies lose the quarter, then the half rows.
    EXPECT_EQ(render::levelTicks(render::waveBand(1, 59, 1, 13))[1].y, 40);
    EXPECT_EQ(render::levelTicks(render::waveBand(1, 17, 1, 0)).size(), 5u);
    EXPECT_EQ(render::levelTicks(render::waveBand(1, 8, 1, 0)).size(), 3u);
}

TEST_F(LineDrawingTest, LevelTicksAreEngravedAtTheBodysLeftEdgeBesideAudioSelections)
{
    show(300, 100);
    auto line = addLine();
    auto clip = addSelection(line.get(), 1000, 200000);
    control->put_LevelTick(VARIANT_TRUE);
    timeLines->recalcHeaderWidth();
    auto* impl = com::implementationOf<model::Selection>(clip.get());
    const auto plain = paint();
    impl->state().contentKind = model::ContentKind::audio;  // audio ready
    impl->changeNotification();
    const auto frame = paint();
    const int bodyEdge = kLeft + headerLen() + 4;  // bl in client coordinates
    const auto ticks = render::levelTicks(render::waveBand(1, 59, 1, 0));
    const render::ItemColourSet colours = render::resolveItemColours(nullptr);
    for (const render::LevelTick& tick : ticks) {
        SCOPED_TRACE(tick.y);
        EXPECT_EQ(frame.at(bodyEdge - tick.width, kTop + tick.y), colours.caption);
        EXPECT_EQ(frame.at(bodyEdge - 1, kTop + tick.y), colours.caption);
        EXPECT_EQ(frame.at(bodyEdge - 1, kTop + tick.y + 1), colours.back);
        EXPECT_NE(plain.at(bodyEdge - 1, kTop + tick.y), colours.caption);  // none for a plain selection
    }
    EXPECT_EQ(frame.at(bodyEdge - 7, kTop + ticks[0].y), colours.captionBack);  // 6 columns wide at most
}

}  // namespace
}  // namespace nuv::test
