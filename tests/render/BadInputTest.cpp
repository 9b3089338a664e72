// Sizes, texts, fonts, colours and heights a host may pass: no crash, no
// unbounded memory, the frame shows what it can.
#include "RenderFixture.h"

#include <cstring>

namespace nuv::test {
namespace {

class BadInputTest : public RenderTest {};

TEST_F(BadInputTest, RefusedSizesSkipTheFrameAndTheNextSaneSizeDraws)
{
    HeadlessSite& s = show(200, 100);
    addLine();
    for (const SIZE size : {SIZE{0, 0}, SIZE{40000, 40000}, SIZE{-3, 50}}) {
        const int presented = s.presentCount();
        s.setClientSize(size);
        paint();
        EXPECT_EQ(s.presentCount(), presented) << size.cx << " x " << size.cy;
        EXPECT_EQ(timeLines->lastFrame(), nullptr);
    }
    s.setClientSize({1, 1});
    auto frame = paint();
    EXPECT_EQ(frame.width, 1);
    EXPECT_EQ(frame.height, 1);
    s.setClientSize({300, 120});
    frame = paint();
    EXPECT_EQ(frame.width, 300);
    EXPECT_EQ(frame.at(10, 50), system(COLOR_BTNHIGHLIGHT));  // the line's header again
}

TEST_F(BadInputTest, SizeMessagesAreClampedAndReportedToTheSite)
{
    HeadlessSite& s = show(200, 100);
    struct Case {
        int width, height;
        SIZE reported;
    } cases[] = {
        {0, 0, {100, 20}},
        {1, 1, {100, 20}},
        {50, 300, {100, 300}},
        {40000, 19, {40000, 20}},  // reported; the frame of that size is refused
        {640, 480, {640, 480}},
    };
    for (const Case& c : cases) {
        send(WM_SIZE, 0, MAKELPARAM(c.width, c.height));
        const SIZE reported = s.requestedSizes().back();
        EXPECT_EQ(reported.cx, c.reported.cx) << c.width;
        EXPECT_EQ(reported.cy, c.reported.cy) << c.height;
    }
    ASSERT_TRUE(s.lastFrame());
    EXPECT_EQ(s.lastFrame()->width, 640);
    EXPECT_EQ(s.lastFrame()->height, 480);
}

TEST_F(BadInputTest, HugeTextsAndFontsAreDrawnBounded)
{
    HeadlessSite& s = show(400, 200);
    const std::string megabyte(1 << 20, 'M');
    control->put_Caption(Bstr(megabyte).get());
    auto line = addLine();
    line->put_Caption(Bstr(megabyte).get());
    const int presented = s.presentCount();
    paint();
    EXPECT_GT(s.presentCount(), presented);
    EXPECT_GT(headerLen(), 400);  // the header is as wide as what is laid out of the caption

    for (const LONGLONG tenThousandthsOfAPoint : {LONGLONG(0), LONGLONG(5000) * 10000}) {
        FONTDESC description{};
        description.cbSizeofstruct = sizeof(FONTDESC);
        std::u16string face = u"Small Fonts";
        description.lpstrName = face.data();
        description.cySize.int64 = tenThousandthsOfAPoint;
        description.sWeight = 400;
        ComPtr<IFontDisp> font;
        ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, font.putVoid()), S_OK);
        control->putref_CaptionFont(font.get());
        line->put_Caption(Bstr("Big").get());
        const auto frame = paint();
        EXPECT_EQ(frame.width, 400) << tenThousandthsOfAPoint;
        EXPECT_GE(headerLen(), 43 + 19);
    }
}

TEST_F(BadInputTest, ColoursWithHighBitsDrawAsTheyResolveAndATallLineIsClipped)
{
    show(300, 120);
    control->put_BackColor(0xFF123456);  // neither RGB nor a system colour: black
    control->put_BorderStyle(bsNone);
    auto line = addLine();
    ComPtr<IAItemColors> colours;
    line->get_Colors(colours.put());
    colours->put_CaptionBackColor(0x800000FF);  // system colour index out of the table
    colours->put_BackColor(0x01FFFFFF);
    line->put_Height(32767);
    const auto frame = paint();
    EXPECT_EQ(frame.at(5, 60), colour(0x800000FF));
    EXPECT_EQ(frame.at(5, 60), render::argbFromOleColor(0x800000FF));
    // The line fills the region to its bottom; the vertical bar takes the last 16 columns.
    EXPECT_EQ(frame.at(283, 119), system(COLOR_BTNSHADOW));

    line->put_Height(10);
    control->put_LineHeight(10);
    line->put_Height(10);
    const auto shorter = paint();
    EXPECT_EQ(shorter.at(150, 100), 0xFF000000u);  // the unresolvable BackColor below the line
}

}  // namespace
}  // namespace nuv::test
