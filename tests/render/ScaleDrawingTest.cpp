// The scale band as a host sees it: its box, ticks and labels for each
// format, the selected range, and the zoom buttons drawn and clicked.
#include "RenderFixture.h"

#include "geometry/ViewGeometry.h"
#include "render/Fonts.h"
#include "render/ScaleTimeFormat.h"

#include <cmath>
#include <functional>

namespace nuv::test {
namespace {

namespace g = geometry;

// A 1074 x 200 control with the default lowered border: the scale band is
// (1, 1, 1073, 25), its time axis starts at x0 = 68 and is W = 1003 wide.
constexpr int kWidth = 1074;
constexpr int kTop = 1, kBottom = 25, kRight = 1073;
constexpr int kX0 = 68, kAxisWidth = kRight - kX0 - 2;

class ScaleDrawingTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        control->get_Scale(scale.put());
        ASSERT_TRUE(scale);
    }
    void TearDown() override
    {
        scale = nullptr;
        RenderTest::TearDown();
    }
    gfx::Argb scaleColour(HRESULT (IAScale::*getter)(OLE_COLOR*))
    {
        OLE_COLOR value = 0;
        (scale.get()->*getter)(&value);
        return colour(value);
    }
    static int tickX(int64_t position, int64_t start, int64_t end)
    {
        return int(kX0 + g::mulDiv(position - start, kAxisWidth, end - start));
    }
    static gfx::TextSize measure(const std::u16string& text)
    {
        return gfx::TextEngine::instance().measure(render::defaultCaptionFont(), text);
    }
    // The label interval M for a sample label over ten steps of tenStepPixels.
    static int64_t labelInterval(int sampleWidth, int64_t tenStepPixels)
    {
        if (tenStepPixels > 1.1 * sampleWidth)
            return 10;
        return 10 * int64_t(std::trunc(1.1 * sampleWidth / double(tenStepPixels) + 1));
    }

    ComPtr<IAScale> scale;
};

TEST_F(ScaleDrawingTest, BandAndTwoPixelTicksLongerAtTheLabels)
{
    show(kWidth, 200);
    scale->SelectionRange(1000000, 1000000);  // the point cursor over the band: clear of the probes
    const auto frame = paint();
    const gfx::Argb back = scaleColour(&IAScale::get_BackColor);
    const gfx::Argb tick = scaleColour(&IAScale::get_TickColor);
    const gfx::Argb light = scaleColour(&IAScale::get_SelectedColor);
    // The band box, raised (the header style of bsLowered), from x0 - 1 to R.
    EXPECT_EQ(frame.at(kX0 - 1, 10), system(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(frame.at(kX0 + 5, kTop), system(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(frame.at(kRight - 1, 10), system(COLOR_BTNSHADOW));
    EXPECT_EQ(frame.at(kX0 + 5, kBottom - 1), system(COLOR_BTNSHADOW));
    EXPECT_EQ(frame.at(kX0 + 2, kTop + 1), back);

    // Default view 0 ... 10^6 over 1003 pixels: n = 200, step 5000; ten steps
    // are 50 pixels, so the sample label 0:00:00.0 sets the label interval.
    const int64_t interval = labelInterval(measure(u"0:00:00.0").width, 50);
    int majors = 0;
    for (int64_t k = 0; k < 200; ++k) {
        const int x = tickX(k * 5000, 0, 1000000);
        const bool major = k % interval == 0;
        const int length = major ? 6 : 4;
        SCOPED_TRACE(k);
        EXPECT_EQ(frame.at(x, kBottom - 2), tick);
        EXPECT_EQ(frame.at(x + 1, kBottom - 2), light);
        EXPECT_EQ(frame.at(x, kBottom - length), tick);
        EXPECT_EQ(frame.at(x + 1, kBottom - length), light);
        EXPECT_NE(frame.at(x, kBottom - length - 1), tick);
        EXPECT_EQ(frame.at(x, kBottom - 1), system(COLOR_BTNSHADOW));  // the band's bottom edge stays
        majors += major;
    }
    EXPECT_EQ(majors, (199 / interval) + 1);
}

TEST_F(ScaleDrawingTest, LabelsOfEveryFormatAreCentredOnTheirTicksInsideTheLabelRows)
{
    show(kWidth, 200);
    control->SetViewRange(0, 480000);  // ten seconds: step 2400 frames = 50 ms
    const gfx::Argb back = scaleColour(&IAScale::get_BackColor);
    for (int type = stFrame; type <= stTime7; ++type) {
        SCOPED_TRACE(type);
        scale->put_ScaleType(static_cast<ScaleType>(type));
        const auto frame = paint();
        const std::u16string sample = render::scaleSampleLabel(480000, static_cast<ScaleType>(type));
        const gfx::TextSize sampleSize = measure(sample);
        const int64_t tenSteps = g::mulDiv(24000, (kRight - 1 - 1) - kX0, 480000);
        const int64_t interval = labelInterval(sampleSize.width, tenSteps);
        // The second label, at k = M: its text and extent.
        const int64_t position = interval * 2400;
        const int x = tickX(position, 0, 480000);
        const std::u16string label = render::scaleLabel(position, static_cast<ScaleType>(type), 48000.0);
        const gfx::TextSize size = measure(label);
        const int labelTop = ((kBottom - 8) + (kTop + 1) - sampleSize.height) / 2;
        // Neighbouring labels start 1.1 sample widths away: probe a little
        // more than this label's half width on either side.
        const LONG reach = size.width * 58 / 100;
        const RECT area{LONG(x - reach), kTop + 1, LONG(x + reach + 1), kBottom - 8};
        const RECT ink = inkBox(frame, area, back);
        ASSERT_LT(ink.left, ink.right) << "no label drawn";
        EXPECT_GE(ink.left, x - size.width / 2);
        EXPECT_LE(ink.right, x - size.width / 2 + size.width);
        EXPECT_GE(ink.right - ink.left, size.width * 2 / 3);  // most of the text's width has ink
        EXPECT_LE(std::abs((ink.left + ink.right) / 2 - x), 3);
        EXPECT_GE(ink.top, labelTop);
        EXPECT_LE(ink.bottom, labelTop + sampleSize.height);
        // Nothing is written below the label rows (the ticks live there).
        EXPECT_LE(ink.bottom, kBottom - 8);
    }
}

TEST_F(ScaleDrawingTest, SelectedRangeFillsTheBandBetweenItsEnds)
{
    show(kWidth, 200);
    const gfx::Argb back = scaleColour(&IAScale::get_BackColor);
    const gfx::Argb selected = RGB(200, 230, 250);
    scale->put_SelectedColor(selected);
    struct Case {
        const char* name;
        LONG viewStart, viewEnd, start, end;
        int left, right;  // filled columns, left == right for none
    };
    const Case cases[] = {
        // 68 + MulDiv(250000, 1003, 10^6) = 319; 68 + 501.5 rounds to 570.
        {"inside", 0, 1000000, 250000, 500000, 319, 570},
        {"covers the view", 250000, 750000, 0, 1000000, kX0, kRight - 1},
        {"left of the view", 500000, 1000000, 0, 100000, 0, 0},
        {"right of the view", 0, 500000, 600000, 900000, 0, 0},
        {"a point", 0, 1000000, 300000, 300000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control->SetViewRange(c.viewStart, c.viewEnd);
        scale->SelectionRange(c.start, c.end);
        const auto frame = paint();
        // Above the labels and the ticks.  The scale cursor stands over the
        // ends of a range in view (lines at the lines' PosToX of each end, a
        // flag on rows t + 1 ... t + 4), so the fill is probed beside them.
        const int row = kTop + 1;
        const int belowFlags = kTop + 5;
        const auto cursorX = [&](LONG pos) {
            return g::posToX(g::TimeAxis{1, kRight, 62, 1}, g::ViewRange{0, 1000000, c.viewStart, c.viewEnd}, pos,
                             false);
        };
        if (c.left == c.right) {
            const int point = c.start == c.end ? cursorX(c.start) : -100;
            for (int x = kX0; x < kRight - 1; ++x)
                if (std::abs(x - point) > 3)
                    ASSERT_EQ(frame.at(x, row), back) << x;
            continue;
        }
        const bool endsShown = cursorX(c.start) == c.left;
        const int left = endsShown ? c.left + 1 : c.left;
        const int right = endsShown ? c.right - 2 : c.right - 1;
        EXPECT_EQ(frame.at(left, endsShown ? belowFlags : row), colour(selected));
        EXPECT_EQ(frame.at(right, endsShown ? belowFlags : row), colour(selected));
        EXPECT_EQ(frame.at(right, kBottom - 2 - 6), colour(selected));  // down to B - 1
        if (c.left > kX0) {
            EXPECT_EQ(frame.at(c.left - 1, belowFlags), back);
        }
        if (c.right < kRight - 1) {
            EXPECT_EQ(frame.at(c.right, belowFlags), back);
        }
    }
}

// The corner cell of a bsLowered control: w3 = (68 - 1) / 3 = 22.
const RECT kZoomIn{1, 1, 22, 25}, kZoomOut{22, 1, 44, 25}, kZoomFull{44, 1, 67, 25};

RECT glyphInk(const HeadlessSite::Frame& frame, const RECT& button, gfx::Argb face)
{
    return inkBox(frame, RECT{button.left + 1, button.top + 1, button.right - 1, button.bottom - 1}, face);
}
// The magnifier's shape covers columns and rows 2 ... 18 of its 20 x 20 glyph,
// placed at ((l + r - 20) / 2 + p, (t + b - 20) / 2 + p).
RECT expectedGlyph(const RECT& button, int pressed)
{
    const LONG x = (button.left + button.right - 20) / 2 + pressed;
    const LONG y = (button.top + button.bottom - 20) / 2 + pressed;
    return RECT{x + 2, y + 2, x + 19, y + 19};
}

void expectBox(const HeadlessSite::Frame& frame, const RECT& box, gfx::Argb leading, gfx::Argb trailing)
{
    EXPECT_EQ(frame.at(box.left, box.top + 5), leading);
    EXPECT_EQ(frame.at(box.left + 5, box.top), leading);
    EXPECT_EQ(frame.at(box.right - 1, box.top + 5), trailing);
    EXPECT_EQ(frame.at(box.left + 5, box.bottom - 1), trailing);
}

TEST_F(ScaleDrawingTest, ZoomButtonsFillTheCornerCellWithCentredGlyphs)
{
    show(kWidth, 200);
    const auto frame = paint();
    const gfx::Argb face = scaleColour(&IAScale::get_BackColor);
    for (const RECT& button : {kZoomIn, kZoomOut, kZoomFull}) {
        SCOPED_TRACE(button.left);
        expectBox(frame, button, system(COLOR_BTNHIGHLIGHT), system(COLOR_BTNSHADOW));
        const RECT ink = glyphInk(frame, button, face);
        const RECT expected = expectedGlyph(button, 0);
        EXPECT_EQ(ink.left, expected.left);
        EXPECT_EQ(ink.top, expected.top);
        EXPECT_EQ(ink.right, expected.right);
        EXPECT_EQ(ink.bottom, expected.bottom);
    }
    // The three glyphs differ (plus, minus, frame) inside the same lens.
    auto pixelsOf = [&](const RECT& button) {
        std::vector<uint32_t> pixels;
        const RECT g = expectedGlyph(button, 0);
        for (LONG y = g.top; y < g.bottom; ++y)
            for (LONG x = g.left; x < g.right; ++x)
                pixels.push_back(frame.at(x, y));
        return pixels;
    };
    EXPECT_NE(pixelsOf(kZoomIn), pixelsOf(kZoomOut));
    EXPECT_NE(pixelsOf(kZoomOut), pixelsOf(kZoomFull));

    // bsSingle draws the buttons as single boxes in the control's BorderColor.
    control->put_BorderColor(RGB(0, 0, 200));
    control->put_BorderStyle(bsSingle);
    const auto single = paint();
    // bsSingle: l + HeaderLen + 4 + 0 = 67, w3 = 22.
    expectBox(single, RECT{1, 1, 22, 25}, colour(RGB(0, 0, 200)), colour(RGB(0, 0, 200)));
}

TEST_F(ScaleDrawingTest, ClickingAZoomButtonZoomsAtOnceAndShowsItPressedUntilTheRelease)
{
    auto& site = show(kWidth, 200);
    paint();
    const gfx::Argb face = scaleColour(&IAScale::get_BackColor);
    auto view = [&] {
        LONG start = 0, end = 0;
        control->get_StartView(&start);
        control->get_EndView(&end);
        return std::pair{start, end};
    };
    struct Step {
        RECT button;
        std::pair<LONG, LONG> viewAfter;
    };
    // The edit cursor is at 0: zoom in halves the length around it (clamped
    // to MinPos), zoom out doubles it around its centre, zoom full shows all.
    const Step steps[] = {
        {kZoomIn, {0, 250000}},
        {kZoomOut, {0, 375000}},
        {kZoomFull, {0, 1000000}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button.left);
        const LPARAM at = MAKELPARAM((step.button.left + step.button.right) / 2, 12);
        const int presents = site.presentCount();
        send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        EXPECT_EQ(view(), step.viewAfter);
        EXPECT_GT(site.presentCount(), presents);
        EXPECT_EQ(site.cursorId(), 220);
        auto pressed = *site.lastFrame();
        // Pressed: a single box in the button shadow colour, the glyph one pixel down and right.
        expectBox(pressed, step.button, system(COLOR_BTNSHADOW), system(COLOR_BTNSHADOW));
        const RECT ink = glyphInk(pressed, step.button, face);
        EXPECT_EQ(ink.left, expectedGlyph(step.button, 1).left);
        EXPECT_EQ(ink.top, expectedGlyph(step.button, 1).top);

        send(WM_LBUTTONUP, 0, at);
        EXPECT_EQ(view(), step.viewAfter);  // the release does not zoom again
        expectBox(*site.lastFrame(), step.button, system(COLOR_BTNHIGHLIGHT), system(COLOR_BTNSHADOW));
    }

    // A range on the scale: zoom in shows exactly that range.
    scale->SelectionRange(100000, 200000);
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 12));
    send(WM_LBUTTONUP, 0, MAKELPARAM(10, 12));
    EXPECT_EQ(view(), (std::pair<LONG, LONG>{100000, 200000}));
}

TEST_F(ScaleDrawingTest, HoverShowsTheHandAndHiddenButtonsTakeNoClicks)
{
    auto& site = show(kWidth, 200);
    paint();
    send(WM_MOUSEMOVE, 0, MAKELPARAM(30, 12));
    EXPECT_EQ(site.cursorId(), 220);
    send(WM_MOUSEMOVE, 0, MAKELPARAM(300, 100));
    EXPECT_EQ(site.cursorId(), 0);

    scale->put_ZoomButtons(VARIANT_FALSE);
    auto frame = paint();
    // No buttons: the corner cell shows the control's background.
    EXPECT_EQ(inkBox(frame, RECT{2, 2, 66, 24}, system(COLOR_BTNFACE)).right, 2);
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 12));
    send(WM_LBUTTONUP, 0, MAKELPARAM(10, 12));
    LONG end = 0;
    control->get_EndView(&end);
    EXPECT_EQ(end, 1000000);

    scale->put_ZoomButtons(VARIANT_TRUE);
    scale->put_Visible(VARIANT_FALSE);
    paint();
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 12));
    send(WM_LBUTTONUP, 0, MAKELPARAM(10, 12));
    control->get_EndView(&end);
    EXPECT_EQ(end, 1000000);
}

TEST_F(ScaleDrawingTest, TheBandIsDrawnAgainOnlyWhenSomethingItShowsChanges)
{
    show(kWidth, 200);
    const auto first = paint();
    const size_t renders = timeLines->scaleBandRenders();
    EXPECT_EQ(paint().pixels, first.pixels);
    EXPECT_EQ(timeLines->scaleBandRenders(), renders);  // a warm frame copies the band

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"view", [&] { control->SetViewRange(1000, 500000); }},
        {"range end", [&] { control->put_MaxPos(2000000); }},
        {"scale type", [&] { scale->put_ScaleType(stTime5); }},
        {"selection", [&] { scale->SelectionRange(100000, 200000); }},
        {"back colour", [&] { scale->put_BackColor(RGB(200, 200, 255)); }},
        {"tick colour", [&] { scale->put_TickColor(RGB(255, 0, 0)); }},
        {"captions colour", [&] { scale->put_CaptionsColor(RGB(0, 0, 255)); }},
        {"selected colour", [&] { scale->put_SelectedColor(RGB(0, 255, 0)); }},
        {"border style", [&] { control->put_BorderStyle(bsRaised); }},
        {"highlight", [&] { control->put_HighlightColor(RGB(250, 250, 0)); }},
        {"frame rate", [&] { control->put_RecalcFramerate(44100.0); }},
        {"header width", [&] { addLine(u"A rather long caption for the header"); }},
        {"size", [&] { show(kWidth - 100, 200); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const auto before = paint();
        const size_t count = timeLines->scaleBandRenders();
        change.apply();
        const auto after = paint();
        EXPECT_EQ(timeLines->scaleBandRenders(), count + 1);
        EXPECT_NE(after.pixels, before.pixels);
    }
    // A band drawn afresh in the same state has the pixels of the copied one.
    const auto copied = paint();
    OLE_COLOR tick = 0;
    scale->get_TickColor(&tick);
    scale->put_TickColor(RGB(1, 2, 3));
    paint();
    const size_t count = timeLines->scaleBandRenders();
    scale->put_TickColor(tick);  // renders a frame
    EXPECT_EQ(timeLines->scaleBandRenders(), count + 1);
    EXPECT_EQ(paint().pixels, copied.pixels);
}

TEST_F(ScaleDrawingTest, OddViewsAndTypesDrawWhatTheyCan)
{
    show(kWidth, 200);
    // The point cursor drawn over the band stands out of view.
    control->put_MaxPos(2000000);
    scale->SelectionRange(1500000, 1500000);
    const gfx::Argb tick = scaleColour(&IAScale::get_TickColor);
    // A type outside the enumeration: ticks but no labels.
    scale->put_ScaleType(static_cast<ScaleType>(42));
    auto frame = paint();
    EXPECT_EQ(frame.at(tickX(5000, 0, 1000000), kBottom - 2), tick);
    const RECT labelRows{kX0 + 3, kTop + 1, kRight - 2, kBottom - 8};
    EXPECT_EQ(inkBox(frame, labelRows, scaleColour(&IAScale::get_BackColor)).right, kX0 + 3);
    // The narrowest control: the band and buttons squeeze, nothing breaks.
    scale->put_ScaleType(stTime1);
    show(100, 20);
    frame = paint();
    EXPECT_EQ(frame.width, 100);
    // A view of one frame and the widest range.
    show(kWidth, 200);
    control->put_MinPos(INT32_MIN);
    control->put_MaxPos(INT32_MAX);
    control->put_FullZoom(VARIANT_TRUE);
    control->SetViewRange(INT32_MAX - 1, INT32_MAX);
    frame = paint();
    control->SetViewRange(INT32_MIN, INT32_MAX);
    scale->SelectionRange(0, 0);  // the point cursor mid-band, away from x0
    scale->put_ScaleType(stFrame);
    frame = paint();
    EXPECT_EQ(frame.at(kX0, kBottom - 2), tick);  // INT32_MIN's multiple of the step is left of x0 - 1

    // Scale fonts of 0 and 5 000 points: the band grows with the font (taller
    // than the control at 5 000), the labels are drawn bounded.
    for (LONGLONG size : {LONGLONG(0), LONGLONG(5000) * 10000}) {
        FONTDESC description{};
        description.cbSizeofstruct = sizeof(FONTDESC);
        std::u16string face = u"Small Fonts";
        description.lpstrName = face.data();
        description.cySize.int64 = size;
        description.sWeight = 400;
        ComPtr<IFontDisp> font;
        ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, font.putVoid()), S_OK);
        scale->putref_CaptionFont(font.get());
        frame = paint();
        LONG height = 0;
        control->GetHeightScale(&height);
        EXPECT_GE(height, 24) << size;
        EXPECT_EQ(frame.width, kWidth);
    }
}

}  // namespace
}  // namespace nuv::test
