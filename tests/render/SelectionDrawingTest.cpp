// Plain selections: extents from the position mapping, colours by the
// line's state, the gradient, the one-pixel case, fade guides and labels.
#include "SelectionFixture.h"

#include "render/Fonts.h"

namespace nuv::test {
namespace {

// Rows of the line rectangle (t = 0, b = 60, body inset 1).
constexpr int kFillTop = 2;       // t + 1 + inset: the fill's first row
constexpr int kOutlineTop = 3;    // t + 2 + inset: the outline's top edge
constexpr int kOutlineBottom = 57;  // b - 2 - inset
constexpr int kMiddle = 30;

TEST_F(SelectionTest, PlainSelectionFillsAndOutlinesItsExtent)
{
    auto selection = addSelection(line.get(), 20000, 40000);
    selection->put_Color(0x0000FF);
    selection->put_BoundaryColor(0x00FF00);
    const auto frame = paint();
    const gfx::Argb main = colour(0x0000FF), boundary = colour(0x00FF00);
    const gfx::Argb back = colour(model::ItemColorsState().backColor);
    // The end position's column lies just outside the selection, so the right outline is one
    // column before it and x2 + 1 must already show the background.
    const int x1 = frameX(20000, true), x2 = frameX(40000, true) - 1;
    ASSERT_GT(x2 - x1, 20);
    for (const int y : {kOutlineTop, kMiddle, kOutlineBottom}) {
        EXPECT_EQ(frame.at(x1, frameY(y)), boundary) << y;
        EXPECT_EQ(frame.at(x2, frameY(y)), boundary) << y;
        EXPECT_EQ(frame.at(x1 - 1, frameY(y)), back) << y;
        EXPECT_EQ(frame.at(x2 + 1, frameY(y)), back) << y;
    }
    EXPECT_EQ(frame.at(x1 + 5, frameY(kOutlineTop)), boundary);
    EXPECT_EQ(frame.at(x1 + 5, frameY(kOutlineBottom)), boundary);
    EXPECT_EQ(frame.at(x1 + 5, frameY(kMiddle)), main);
    // The fill starts one row above the outline's top edge and ends above its bottom.
    EXPECT_EQ(frame.at(x1 + 5, frameY(kFillTop)), main);
    // Row 58 is compared with the same row left of the selection instead of a fixed colour, so the
    // check does not depend on what the line itself paints there.
    EXPECT_EQ(frame.at(x1 + 5, frameY(kOutlineBottom + 1)), frame.at(x1 - 5, frameY(kOutlineBottom + 1)));
}

TEST_F(SelectionTest, ColoursFollowTheLineAndSelectionState)
{
    auto other = addSelection(line.get(), 5000, 15000);
    auto active = addSelection(line.get(), 20000, 40000);  // the line's active selection
    // The upper digit tells the state (1 normal, 2 selected, 3 active) and the last digit main or
    // boundary, so a mix-up of two setters shows as a wrong colour.
    for (IASelection* s : {other.get(), active.get()}) {
        s->put_Color(0x000010);
        s->put_BoundaryColor(0x000011);
        s->put_SelectedColor(0x000020);
        s->put_SelectedBoundaryColor(0x000021);
        s->put_ActivedColor(0x000030);
        s->put_ActivedBoundaryColor(0x000031);
    }
    struct Case {
        LONG selectedIndex;
        VARIANT_BOOL enabled;
        OLE_COLOR otherMain, otherBoundary, activeMain, activeBoundary;
    };
    const Case cases[] = {
        {-1, VARIANT_TRUE, 0x10, 0x11, 0x10, 0x11},
        {0, VARIANT_TRUE, 0x20, 0x21, 0x30, 0x31},
        {0, VARIANT_FALSE, 0x10, 0x11, 0x10, 0x11},  // a disabled selected line: normal colours
    };
    for (const Case& c : cases) {
        // Both properties are written in every case, because the control and the line keep their
        // values from one pass to the next.
        control->put_SelectedIndex(c.selectedIndex);
        line->put_Enabled(c.enabled);
        const auto frame = paint();
        const int otherX = frameX(5000, true), activeX = frameX(20000, true);
        EXPECT_EQ(frame.at(otherX + 3, frameY(kMiddle)), colour(c.otherMain)) << c.selectedIndex << c.enabled;
        EXPECT_EQ(frame.at(otherX, frameY(kMiddle)), colour(c.otherBoundary));
        EXPECT_EQ(frame.at(activeX + 3, frameY(kMiddle)), colour(c.activeMain));
        EXPECT_EQ(frame.at(activeX, frameY(kMiddle)), colour(c.activeBoundary));
    }
}

TEST_F(SelectionTest, GradientRunsFromMainAtTheTopTowardsEndAtTheBottom)
{
    auto selection = addSelection(line.get(), 20000, 40000);
    selection->put_Color(0x000000);
    selection->put_ColorEnd(0xFFFFFF);
    const int x = frameX(20000, true) + 5;
    auto frame = paint();
    // ColorEnd is already white here, so equal top and bottom rows show that it is ignored until
    // Gradient is switched on.
    EXPECT_EQ(frame.at(x, frameY(kFillTop)), frame.at(x, frameY(kOutlineBottom - 1)));  // flat

    control->put_Gradient(VARIANT_TRUE);
    frame = paint();
    EXPECT_EQ(frame.at(x, frameY(kFillTop)), 0xFF000000u);
    int previous = -1;
    // Rows 4 to 56 lie between the outline's edges. 255 levels over 56 rows rise by about 4.55 a
    // row, so growth stays strict after rounding. The last row is 54 below the fill's top: 255 *
    // 54 / 56 = 245.9, rounded to 246, so pure white is not reached.
    for (int y = kOutlineTop + 1; y < kOutlineBottom; ++y) {
        const int grey = int(frame.at(x, frameY(y)) & 0xFF);
        EXPECT_GT(grey, previous) << y;
        EXPECT_EQ(frame.at(x, frameY(y)), render::argbOf(grey, grey, grey));
        previous = grey;
    }
    // The brush spans (b - 2 - 2 inset) - t = 56 rows from the fill's top.
    EXPECT_EQ(previous, (255 * (kOutlineBottom - 1 - kFillTop) * 2 + 56) / (2 * 56));
}

TEST_F(SelectionTest, NarrowerThanAPixelIsALineExceptAtTheStartOfTheView)
{
    auto selection = addSelection(line.get(), 50000, 50000);
    selection->put_BoundaryColor(0x00FF00);
    const gfx::Argb back = colour(model::ItemColorsState().backColor);
    auto frame = paint();
    const int x = frameX(50000);
    // The line covers the rows of fill and outline together, 2 to 57 inclusive, in the boundary
    // colour.
    for (int y = kFillTop; y <= kOutlineBottom; ++y)
        EXPECT_EQ(frame.at(x, frameY(y)), colour(0x00FF00)) << y;
    EXPECT_EQ(frame.at(x, frameY(kOutlineBottom + 1)), frame.at(x + 3, frameY(kOutlineBottom + 1)));
    EXPECT_EQ(frame.at(x + 1, frameY(kMiddle)), back);

    // Position 0 is also where the view begins, and there the zero-length selection must leave its
    // column in the background colour.
    selection->SetPos(0, 0);
    frame = paint();
    EXPECT_EQ(frame.at(frameX(0), frameY(kMiddle)), back);
}

TEST_F(SelectionTest, FadeGuidesAndTheRampOfPlainSelections)
{
    auto selection = addSelection(line.get(), 20000, 60000);
    selection->put_Color(0x0000FF);
    selection->put_BoundaryColor(0x00FF00);
    selection->put_FadeEnabled(VARIANT_TRUE);
    selection->put_FadeInLen(10000);
    selection->put_FadeOutLen(5000);
    const gfx::Argb back = colour(model::ItemColorsState().backColor);
    // The guides stand at start plus fade-in and end minus fade-out: 20000 + 10000 = 30000 and
    // 60000 - 5000 = 55000.
    const int xs = frameX(20000), fi = frameX(30000), fo = frameX(55000), xe = frameX(60000);
    auto frame = paint();
    // Row 56 is the telling one, since row 3 belongs to the outline's top edge and has the
    // boundary colour in any case.
    for (const int x : {fi, fo}) {
        EXPECT_EQ(frame.at(x, frameY(kOutlineTop)), colour(0x00FF00));
        EXPECT_EQ(frame.at(x, frameY(kOutlineBottom - 1)), colour(0x00FF00));
    }
    // Fade-in: columns from the back colour into main, as DrawGradientColumns
    // computes them from xs; rows t + 3 + inset ... b - 3 - inset.
    const render::Rgb from = render::rgbOf(back), to = render::rgbOf(colour(0x0000FF));
    const int k = (fi - xs) / 2;
    // Linear step between two channel values, cut to an integer and not rounded: from 0 to 255
    // over 60 columns, step 30 gives 127.5 and so 127. The exact comparisons below need this same
    // truncation.
    auto channel = [&](int a, int b, int columns, int step) { return int(a + (b - a) / double(columns) * step); };
    EXPECT_EQ(frame.at(xs + k, frameY(kMiddle)),
              render::argbOf(channel(from.red, to.red, fi - xs, k), channel(from.green, to.green, fi - xs, k),
                             channel(from.blue, to.blue, fi - xs, k)));
    // Row 4 is the ramp's first row; its equality with the middle row shows that the colour
    // changes by column and not by row.
    EXPECT_EQ(frame.at(xs + k, frameY(4)), frame.at(xs + k, frameY(kMiddle)));
    EXPECT_EQ(frame.at(xs + k, frameY(kOutlineTop)), colour(0x00FF00));  // the outline stays
    // Fade-out: from main back to the back colour.
    const int m = (xe - fo) / 2;
    // The two colours change places and steps count from fo, so the ramp starts at pure main
    // there.
    EXPECT_EQ(frame.at(fo + m, frameY(kMiddle)),
              render::argbOf(channel(to.red, from.red, xe - fo, m), channel(to.green, from.green, xe - fo, m),
                             channel(to.blue, from.blue, xe - fo, m)));

    // Audio selections show the guides only.
    makeAudio(selection.get(), 0);
    frame = paint();
    EXPECT_EQ(frame.at(fi, frameY(kMiddle)), colour(0x00FF00));
    EXPECT_EQ(frame.at(xs + k, frameY(kMiddle)), colour(0x0000FF));
}

TEST_F(SelectionTest, LabelsAreCentredOnPlainSelectionsAndRunAlongTheBottomOfAudio)
{
    auto selection = addSelection(line.get(), 20000, 60000);
    selection->put_Text(Bstr("Label").get());
    selection->put_Color(0xFFFFFF);
    const gfx::TextSize size = gfx::TextEngine::instance().measure(render::defaultCaptionFont(), u"Label");
    const int xs = frameX(20000), xe = frameX(60000);
    auto frame = paint();
    // The search box leaves out the outline's columns and rows, and the fill is white, so only the
    // label's glyphs count as ink.
    RECT ink = inkBox(frame, RECT{xs + 1, frameY(kOutlineTop + 1), xe - 1, frameY(kOutlineBottom)}, 0xFFFFFFFFu);
    const int x = (xs + xe - size.width) / 2;
    const int y = frameY((kOutlineTop + 59 - size.height) / 2);
    EXPECT_NEAR(ink.left, x, 2);
    EXPECT_NEAR(ink.right, x + size.width, 3);
    EXPECT_GE(ink.top, y - 1);
    EXPECT_LE(ink.bottom, y + size.height + 1);

    makeAudio(selection.get(), 0);
    impl(selection.get()).state().convertPercent = 0;
    impl(selection.get()).state().waveTextColor = 0xFFFFFF;  // keep the percentage out of the ink
    frame = paint();
    // Audio labels start their text height plus four rows above the line's bottom: a height of 16
    // would give row 40.
    const int top = frameY(60 - size.height - 4);
    ink = inkBox(frame, RECT{xs + 1, top, xe - 1, frameY(kOutlineBottom)}, 0xFFFFFFFFu);
    // The label is indented from the selection's left edge by its own text height.
    EXPECT_NEAR(ink.left, xs + size.height, 2);
    EXPECT_GE(ink.top, top - 1);

    // A clip longer than the screen repeats its label once per body width,
    // so scrolled by one view the next copy sits at the same place.
    selection->SetPos(0, 400000);
    control->SetViewRange(100000, 200000);
    frame = paint();
    const RECT body{frameX(100000, true) + 1, top, frameX(200000, true), frameY(kOutlineBottom)};
    ink = inkBox(frame, body, 0xFFFFFFFFu);
    ASSERT_LT(ink.left, ink.right);
    const RECT rect = lineImpl().lineRect();
    // One stride is the visible body's width, from its clamped left edge to the line's right edge.
    // frameX gives frame columns while the rectangle is in surface columns, so kOffsetX is taken
    // off first.
    const int stride = rect.right - (frameX(100000, true) - kOffsetX);
    // Unclamped, frameX(0) lies a whole view left of the frame; adding the indent and one stride
    // gives the place of the second copy.
    EXPECT_NEAR(ink.left, frameX(0) + size.height + stride, 2);
}

}  // namespace
}  // namespace nuv::test
