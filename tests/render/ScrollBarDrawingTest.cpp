// The scroll bars as drawn: trough, arrow buttons with their glyphs and the
// thumb for each border style, and the pressed looks.
#include "ScrollBarFixture.h"

#include "render/Colors.h"

namespace nuv::test {
namespace {

class ScrollBarDrawingTest : public ScrollBarTest {
protected:
    gfx::Argb face() const { return system(COLOR_BTNFACE); }
    gfx::Argb trough() const
    {
        const render::Rgb rgb = render::rgbOf(face());
        return render::argbOf(std::min(rgb.red + 15, 255), std::min(rgb.green + 15, 255), std::min(rgb.blue + 15, 255));
    }
};

void expectBox(const HeadlessSite::Frame& frame, const RECT& box, gfx::Argb leading, gfx::Argb trailing,
               gfx::Argb fill)
{
    SCOPED_TRACE(testing::Message() << "box " << box.left << "," << box.top << "," << box.right << "," << box.bottom);
    const LONG midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
    EXPECT_EQ(frame.at(box.left, midY), leading);
    EXPECT_EQ(frame.at(midX, box.top), leading);
    EXPECT_EQ(frame.at(box.right - 1, midY), trailing);
    EXPECT_EQ(frame.at(midX, box.bottom - 1), trailing);
    EXPECT_EQ(frame.at(box.left + 1, box.top + 1), fill);
}

void expectInk(const HeadlessSite::Frame& frame, const RECT& button, gfx::Argb face, const RECT& expected)
{
    const RECT ink = inkBox(frame, RECT{button.left + 1, button.top + 1, button.right - 1, button.bottom - 1}, face);
    EXPECT_EQ(ink.left, expected.left);
    EXPECT_EQ(ink.top, expected.top);
    EXPECT_EQ(ink.right, expected.right);
    EXPECT_EQ(ink.bottom, expected.bottom);
    EXPECT_EQ(frame.at((expected.left + expected.right) / 2, (expected.top + expected.bottom) / 2), 0xFF000000u);
}

TEST_F(ScrollBarDrawingTest, ArrowsThumbAndTroughOfBothBars)
{
    const auto frame = paint();
    const gfx::Argb light = system(COLOR_BTNHIGHLIGHT), dark = system(COLOR_BTNSHADOW);
    // Horizontal: raised arrows with 4 x 7 glyphs centred, the thumb at the start.
    expectBox(frame, {1, 183, 17, 199}, light, dark, face());
    expectBox(frame, {367, 183, 383, 199}, light, dark, face());
    expectInk(frame, {1, 183, 17, 199}, face(), {7, 187, 11, 194});
    expectInk(frame, {367, 183, 383, 199}, face(), {373, 187, 377, 194});
    expectBox(frame, {17, 183, 104, 199}, light, dark, face());
    EXPECT_EQ(frame.at(104, 190), trough());
    EXPECT_EQ(frame.at(366, 190), trough());
    // Vertical: 7 x 4 glyphs, thumb 78 long at the top of its track.
    expectBox(frame, {383, 1, 399, 17}, light, dark, face());
    expectBox(frame, {383, 167, 399, 183}, light, dark, face());
    expectInk(frame, {383, 1, 399, 17}, face(), {387, 7, 394, 11});
    expectInk(frame, {383, 167, 399, 183}, face(), {387, 173, 394, 177});
    expectBox(frame, {383, 17, 399, 95}, light, dark, face());
    EXPECT_EQ(frame.at(390, 95), trough());
    // The corner between the bars stays the control's background.
    EXPECT_EQ(frame.at(390, 190), system(COLOR_BTNFACE));
}

TEST_F(ScrollBarDrawingTest, ThumbsFollowTheViewAndTheScrollOffset)
{
    // Position 375000 of 750000 over 263 pixels of travel: offset 131.
    control->SetViewRange(375000, 625000);
    auto frame = paint();
    const gfx::Argb light = system(COLOR_BTNHIGHLIGHT), dark = system(COLOR_BTNSHADOW);
    expectBox(frame, {17 + 131, 183, 17 + 131 + 87, 199}, light, dark, face());
    EXPECT_EQ(frame.at(17 + 130, 190), trough());

    // A whole view leaves only the vertical bar, which then reaches the bottom.
    control->ZoomFull();
    frame = paint();
    EXPECT_FALSE(timeLines->hScrollBar().exists());
    expectBox(frame, {383, 183, 399, 199}, light, dark, face());
    // Lines that fit remove the vertical bar too: the bodies reach the right edge.
    for (int i = 0; i < 3; ++i)
        control->Delete(0);
    frame = paint();
    EXPECT_FALSE(timeLines->vScrollBar().exists());
    EXPECT_EQ(frame.at(390, 55), colour(model::ItemColorsState().backColor));
}

TEST_F(ScrollBarDrawingTest, BorderStylesInsetTheButtonsAndChangeTheirBoxes)
{
    const gfx::Argb light = system(COLOR_BTNHIGHLIGHT), dark = system(COLOR_BTNSHADOW);
    const gfx::Argb border = colour(RGB(0, 0, 200));
    control->put_BorderColor(RGB(0, 0, 200));

    // Raised: e = 2, a lowered trough and arrows one pixel inside the bar.
    control->put_BorderStyle(bsRaised);
    auto frame = paint();
    EXPECT_EQ(frame.at(1, 190), dark);                  // the trough's lowered left edge
    EXPECT_EQ(frame.at(200, 198), light);               // and its bottom edge
    expectBox(frame, {2, 184, 16, 198}, light, dark, face());
    expectBox(frame, {368, 184, 382, 198}, light, dark, face());
    // Track 16 ... 368 (352): thumb trunc(352 / 4) = 88 from 16.
    expectBox(frame, {16, 184, 104, 198}, light, dark, face());

    // Single: no inset, buttons framed in the control's BorderColor.
    control->put_BorderStyle(bsSingle);
    frame = paint();
    expectBox(frame, {1, 183, 17, 199}, border, border, face());
    expectBox(frame, {17, 183, 104, 199}, border, border, face());

    // None: the bars start at the client edge.
    control->put_BorderStyle(bsNone);
    frame = paint();
    expectBox(frame, {0, 184, 16, 200}, light, dark, face());
    expectBox(frame, {384, 0, 400, 16}, light, dark, face());
}

TEST_F(ScrollBarDrawingTest, HeldPartsArePressedOrFilledBlack)
{
    const gfx::Argb dark = system(COLOR_BTNSHADOW);
    // A held arrow: a single box in the button shadow, the glyph a pixel down and right.
    press(375, 190);
    auto frame = *site->lastFrame();
    expectBox(frame, {367, 183, 383, 199}, dark, dark, face());
    expectInk(frame, {367, 183, 383, 199}, face(), {374, 188, 378, 195});
    release(375, 190);
    frame = *site->lastFrame();
    expectInk(frame, {367, 183, 383, 199}, face(), {373, 187, 377, 194});

    // A held track after the thumb: it steps one second (48000 frames, an
    // offset of 16) and the track from the thumb to the arrow turns black.
    control->SetViewRange(0, 250000);
    paint();
    press(300, 190);
    frame = *site->lastFrame();
    EXPECT_EQ(startView(), 48000);
    EXPECT_EQ(frame.at(121, 190), 0xFF000000u);
    EXPECT_EQ(frame.at(366, 184), 0xFF000000u);
    EXPECT_EQ(frame.at(40, 190), face());      // the thumb, 33 ... 120
    EXPECT_EQ(frame.at(20, 190), trough());    // the track before it
    release(300, 190);
    EXPECT_EQ(site->lastFrame()->at(200, 190), trough());
}

}  // namespace
}  // namespace nuv::test
