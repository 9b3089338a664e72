// The video picture from SetVideoArray and the arrays it refuses, the writes
// that must re-render a selection's line, and input that must draw without
// fault: chamfers out of range, enumerations outside their values, colours
// with high bits set, positions at the ends of the 32-bit range.
#include "SelectionFixture.h"

#include <climits>
#include <functional>

namespace nuv::test {
namespace {

// A bytes array of width x height pixels (blue, green, red, unused), rows
// bottom-up: the lower half blue, the upper half red.
SAFEARRAY* videoArray(LONG bytesPerPixel, LONG width, LONG height, VARTYPE type = VT_UI1, UINT dims = 3)
{
    // The first bound varies fastest in memory, so a pixel's bytes lie together, then the pixels
    // of a row, then the rows. With dims = 2 the height bound is not read.
    SAFEARRAYBOUND bounds[3] = {{ULONG(bytesPerPixel), 0}, {ULONG(width), 0}, {ULONG(height), 0}};
    SAFEARRAY* array = SafeArrayCreate(type, dims, bounds);
    // The loop below writes four bytes per pixel, so it may run only on the matching layout: a 3 x
    // 8 x 8 byte array holds 192 bytes and would be sent 256. The caller destroys whatever is
    // returned.
    if (!array || type != VT_UI1 || dims != 3 || bytesPerPixel != 4)
        return array;
    auto* bytes = static_cast<unsigned char*>(array->pvData);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            unsigned char* pixel = bytes + (size_t(y) * width + x) * 4;
            // With height 30, rows 0 to 14 are blue and 15 to 29 red; with height 1 the half is 0
            // and the single row is red.
            const bool lower = y < height / 2;
            pixel[0] = lower ? 255 : 0;  // blue
            pixel[1] = 0;
            pixel[2] = lower ? 0 : 255;  // red
            pixel[3] = 0;                // not alpha
        }
    return array;
}

TEST_F(SelectionTest, AVideoArrayBecomesThePictureAtTheSelectionsLeft)
{
    auto selection = addSelection(line.get(), 20000, 60000);
    SAFEARRAY* array = videoArray(4, 40, 30);
    // Refused arrays return S_OK too, so it is the state below that proves this one was taken.
    EXPECT_EQ(selection->SetVideoArray(&array), S_OK);
    const model::SelectionState& s = impl(selection.get()).state();
    EXPECT_EQ(s.contentKind, model::ContentKind::videoPicture);
    EXPECT_EQ(s.video.height, 60);  // the line's height
    EXPECT_EQ(s.video.width, 80);   // MulDiv(60, 40, 30)
    const auto frame = paint();
    // h = (b - t) - (2 inset + 6) = 52, w = 69, at (x1 + 1 + inset, t + 3 + inset).
    const int left = frameX(20000, true) + 2, top = frameY(4);
    // The inset is 1 here: 60 - 8 = 52 rows, and 52 * 80 / 60 gives 69 columns. Rows 0 to 25 show
    // the red half and 26 to 51 the blue one; column 69 and row 52 are the first outside.
    EXPECT_EQ(frame.at(left + 30, top + 5), 0xFFFF0000u);   // the array's last rows are the top
    EXPECT_EQ(frame.at(left + 30, top + 46), 0xFF0000FFu);
    EXPECT_EQ(frame.at(left + 68, top + 46), 0xFF0000FFu);
    EXPECT_NE(frame.at(left + 69, top + 46), 0xFF0000FFu);  // 4:3 of the height
    EXPECT_NE(frame.at(left + 30, top + 52), 0xFF0000FFu);
    SafeArrayDestroy(array);
}

TEST_F(SelectionTest, ArraysOfTheWrongShapeOrTypeChangeNothing)
{
    auto selection = addSelection(line.get(), 20000, 60000);
    struct Case {
        const char* name;
        std::function<SAFEARRAY*()> make;
    };
    // At the line's height of 60, 30000 x 1 pixels would scale to a width of 1800000. The missing
    // case passes a valid pointer to a null array, unlike the null pointer passed after the loop.
    const Case cases[] = {
        {"three bytes per pixel", [] { return videoArray(3, 8, 8); }},
        {"16-bit elements", [] { return videoArray(4, 8, 8, VT_I2); }},
        {"two dimensions", [] { return videoArray(4, 8, 8, VT_UI1, 2); }},
        {"no pixels", [] { return videoArray(4, 0, 8); }},
        {"too wide for the line", [] { return videoArray(4, 30000, 1); }},
        {"missing", [] { return static_cast<SAFEARRAY*>(nullptr); }},
    };
    for (const Case& c : cases) {
        SAFEARRAY* array = c.make();
        EXPECT_EQ(selection->SetVideoArray(&array), S_OK) << c.name;
        EXPECT_EQ(impl(selection.get()).state().contentKind, model::ContentKind::none) << c.name;
        EXPECT_TRUE(impl(selection.get()).state().video.empty()) << c.name;
        if (array)
            SafeArrayDestroy(array);
    }
    EXPECT_EQ(selection->SetVideoArray(nullptr), S_OK);
    // A selection without a line keeps no picture.
    auto detached = coCreate<IASelection>(CLSID_CASelection);
    // This array has the accepted shape, so the refusal can come only from the selection having no
    // line.
    SAFEARRAY* array = videoArray(4, 8, 8);
    EXPECT_EQ(detached->SetVideoArray(&array), S_OK);
    EXPECT_EQ(impl(detached.get()).state().contentKind, model::ContentKind::none);
    SafeArrayDestroy(array);
    paint();
}

TEST_F(SelectionTest, WritesThatChangeASelectionsPixelsRenderItsLineAgain)
{
    auto selection = addSelection(line.get(), 20000, 60000);
    makeAudio(selection.get(), 10000);
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    // SetVideoArray stands last because an accepted array turns the content from audio into a
    // video picture; the cases after it would no longer run on audio.
    const Case cases[] = {
        {"Chamfer", [&] { control->put_Chamfer(3); }},
        {"Gradient", [&] { control->put_Gradient(VARIANT_TRUE); }},
        {"Envelope", [&] { control->put_Envelope(VARIANT_TRUE); }},
        {"LineType", [&] { control->put_LineType(2); }},
        {"EnvelopeType", [&] { control->put_EnvelopeType(2); }},
        {"SelectedIndex", [&] { control->put_SelectedIndex(0); }},
        {"EnvelopeColor", [&] { selection->put_EnvelopeColor(0x0000FF); }},
        {"TickColor", [&] { selection->put_TickColor(0x00FF00); }},
        {"Text", [&] { selection->put_Text(Bstr("new").get()); }},
        {"WaveColor", [&] { selection->put_WaveColor(0x123456); }},
        {"SetVideoArray", [&] {
             SAFEARRAY* array = videoArray(4, 8, 8);
             selection->SetVideoArray(&array);
             // The array is destroyed before the next paint, so rendering has to manage without
             // it.
             SafeArrayDestroy(array);
         }},
    };
    // This frame uses up the dirty mark set by makeAudio, which would otherwise make the first
    // idle check see a render.
    paint();
    for (const Case& c : cases) {
        // One count serves both checks: the idle paint must leave it unchanged, and the paint
        // after the write must raise it.
        size_t before = timeLines->lineRenderCount();
        paint();
        EXPECT_EQ(timeLines->lineRenderCount(), before) << "a frame with nothing written, before " << c.name;
        c.write();
        paint();
        EXPECT_GT(timeLines->lineRenderCount(), before) << c.name;
    }
}

TEST_F(SelectionTest, OutOfRangeInputDrawsWithoutFault)
{
    auto selection = addSelection(line.get(), 10000, 40000);
    makeAudio(selection.get(), 10000);
    selection->put_BoundaryColor(0x00FF00);
    // Loops of 10000 from position 10000 put the start of the second copy at 20000, inside the
    // selection.
    const int xa = frameX(20000, true);
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool squareCorners;
    };
    const Case cases[] = {
        {"negative chamfer", [&] { control->put_Chamfer(-5); }, true},
        {"most negative chamfer", [&] { control->put_Chamfer(INT_MIN); }, true},
        {"huge chamfer", [&] {
             control->put_LineHeight(32767);
             control->put_Chamfer(16000);
         }, true},
        {"border style 77", [&] { control->put_BorderStyle(BorderStyle(77)); }, false},
        {"line type -5", [&] {
             control->put_Envelope(VARIANT_TRUE);
             control->put_LineType(-5);
         }, false},
        {"line type 32767", [&] { control->put_LineType(32767); }, false},
        {"envelope type 99", [&] { control->put_EnvelopeType(99); }, false},
        {"colours with high bits", [&] {
             selection->put_Color(0xFF00FF00);
             selection->put_ColorEnd(0x7F123456);
             selection->put_TextColor(0x8000FFFF);  // no such system colour
             control->put_Gradient(VARIANT_TRUE);
         }, false},
    };
    // Nothing is reset between cases, so settings add up: border style 77 is drawn after the line
    // height and chamfer of the huge case were written, and the envelope is not turned off again.
    for (const Case& c : cases) {
        c.setUp();
        const auto frame = paint();
        ASSERT_GT(frame.width, 0) << c.name;
        if (c.squareCorners) {
            // Row 3 just right of the copy's start lies near its top corner, so the boundary
            // colour there tells a square corner from a cut one.
            EXPECT_EQ(frame.at(xa + 1, frameY(3)), colour(0x00FF00)) << c.name;
        }
    }
}

TEST_F(SelectionTest, PositionsAtTheEndsOfTheRangeDrawOnlyWhatIsInView)
{
    control->put_MinPos(INT_MIN);
    control->put_MaxPos(INT_MAX);
    control->SetViewRange(0, 100000);
    auto huge = addSelection(line.get(), 0, 0);
    // INT_MIN to INT_MAX is a distance of 4294967295, more than a LONG can hold.
    huge->put_StartPos(INT_MIN);
    huge->put_EndPos(INT_MAX);
    huge->put_Text(Bstr("everywhere").get());
    huge->put_FadeEnabled(VARIANT_TRUE);
    huge->put_FadeInLen(INT_MAX);
    makeAudio(huge.get(), 1);  // four billion copies of one position
    auto offset = addSelection(line.get(), 0, 0);
    offset->put_StartPos(INT_MIN + 10);
    offset->put_EndPos(INT_MAX - 10);
    // makeAudio derives openStartPos from startPos, so it must follow put_StartPos. Here INT_MIN +
    // 10 + INT_MAX = 9, which stays in range although the offset is far longer than the loop of 7.
    makeAudio(offset.get(), 7, INT_MAX);
    useStripedWaves(0xFF000000u, 3);
    // The last start is chosen so that start + 100000 is exactly INT_MAX and the sum cannot
    // overflow.
    for (const LONG start : {0, INT_MIN, INT_MAX - 100000}) {
        control->SetViewRange(start, start + 100000);
        const auto frame = paint();
        EXPECT_GT(frame.width, 0);
    }
}

}  // namespace
}  // namespace nuv::test
