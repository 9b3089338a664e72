/*
 * Checks the selection's defaults, the rules that bind its edges and fades, snapping, the envelope
 * range, working files and access through IDispatch. The tests without a control use a selection
 * from the class table, which shows which rules need a control. The others add one to a line
 * attached to a fake control, and a further fixture sets up a view in which edges snap. A typical
 * test writes a starting state directly, makes one public call and then reads the state back.
 */
#include "ModelFixture.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using nuv::model::Selection;
using nuv::test::AttachedLine;
using nuv::test::newSelection;

namespace {

// The field order is relied on: spans are written by position as start, end, fade-in, fade-out in
// all the tests.
struct Span {
    LONG start, end, fadeIn, fadeOut;
};

Span spanOf(Selection& s)
{
    const auto& st = s.state();
    return {st.startPos, st.endPos, st.fadeInLen, st.fadeOutLen};
}

// Writes the state directly, so no limit, snap or redraw takes place. That is how the tests reach
// spans the setters would refuse, such as an end before its start.
void setSpan(Selection& s, Span span)
{
    auto& st = s.state();
    st.startPos = span.start;
    st.endPos = span.end;
    st.fadeInLen = span.fadeIn;
    st.fadeOutLen = span.fadeOut;
}

}  // namespace

TEST(Selection, StartsWithTheDocumentedDefaults)
{
    // Set before the selection is created, because some default colours are computed from the
    // button face. The channels are picked to hit both limits: 240 + 30 stops at 255 and 20 - 60
    // stops at 0.
    nuv::test::ScopedButtonFace face(RGB(240, 20, 100));
    ComPtr<Selection> s = newSelection();
    ASSERT_TRUE(s);

    // None of these start values is expected from the first getter of its table, so a getter that
    // returns S_OK without writing is caught there.
    LONG value = -1;
    VARIANT_BOOL flag = 1;
    OLE_COLOR color = 1;
    struct LongCase {
        HRESULT (Selection::*get)(LONG*);
        LONG expected;
    } longs[] = {
        {&Selection::get_StartPos, 0},  {&Selection::get_EndPos, 10},      {&Selection::get_FadeInLen, 0},
        {&Selection::get_FadeOutLen, 0}, {&Selection::get_Index, 0},       {&Selection::get_ParamCount, 0},
        {&Selection::get_Samples, 0},    {&Selection::get_StartOffset, 0}, {&Selection::get_ToolTipMaxWidth, 0},
        {&Selection::GetFrequency, 48000},
    };
    for (const auto& c : longs) {
        EXPECT_EQ(((*s).*c.get)(&value), S_OK);
        EXPECT_EQ(value, c.expected);
    }
    // Visible and Enabled start as VARIANT_TRUE, that is -1, and are compared exactly. The scale's
    // flags start as 1 instead.
    struct FlagCase {
        HRESULT (Selection::*get)(VARIANT_BOOL*);
        VARIANT_BOOL expected;
    } flags[] = {
        {&Selection::get_Visible, -1},
        {&Selection::get_Enabled, -1},
        {&Selection::get_SynchroFade, 0},
        {&Selection::get_FadeEnabled, 0},
    };
    for (const auto& c : flags) {
        EXPECT_EQ(((*s).*c.get)(&flag), S_OK);
        EXPECT_EQ(flag, c.expected);
    }
    struct ColorCase {
        HRESULT (Selection::*get)(OLE_COLOR*);
        OLE_COLOR expected;
    } colors[] = {
        {&Selection::get_Color, 0x8000000F},
        {&Selection::get_ColorEnd, 0xFFFFFF},
        {&Selection::get_SelectedColor, 0x8000000F},
        {&Selection::get_SelectedColorEnd, 0xFFFFFF},
        {&Selection::get_ActivedColor, RGB(255, 50, 130)},  // face + 30, clamped
        {&Selection::get_ActivedColorEnd, 0xFFFFFF},
        {&Selection::get_BoundaryColor, 0x80000010},
        {&Selection::get_SelectedBoundaryColor, 0x80000010},
        {&Selection::get_ActivedBoundaryColor, 0x80000010},
        {&Selection::get_TextColor, 0x80000010},
        {&Selection::get_WaveColor, RGB(180, 0, 40)},  // face - 60, clamped
    };
    for (const auto& c : colors) {
        EXPECT_EQ(((*s).*c.get)(&color), S_OK);
        EXPECT_EQ(color, c.expected);
    }
    SHORT channels = 0;
    EXPECT_EQ(s->GetChannels(&channels), S_OK);
    EXPECT_EQ(channels, 2);
    ToolTipStyle style = ttBalloon;
    EXPECT_EQ(s->get_ToolTipStyle(&style), S_OK);
    EXPECT_EQ(style, ttRect);

    const auto& st = s->state();
    // These two colours are kept with an alpha byte on top, here opaque black, and not as
    // OLE_COLOR values.
    EXPECT_EQ(st.envelopeColor, 0xFF000000u);
    EXPECT_EQ(st.tickColor, 0xFF000000u);
    EXPECT_EQ(st.waveTextColor, RGB(180, 0, 40));
    EXPECT_EQ(st.outFileName, u"-1");
    EXPECT_EQ(st.startMSec, -1);
    EXPECT_EQ(st.endMSec, -1);
    EXPECT_EQ(st.compressFormatEx, -1);
    EXPECT_EQ(st.bitPerSampleEx, -1);
    EXPECT_EQ(st.contentKind, nuv::model::ContentKind::none);
    EXPECT_EQ(st.envelope.points().size(), 2u);

    // A null BSTR also counts as an empty string by convention, so the pointer is checked apart
    // from the length. The caller frees each returned string.
    for (auto get : {&Selection::get_Text, &Selection::get_ToolTipText, &Selection::get_FileName}) {
        BSTR text = nullptr;
        EXPECT_EQ(((*s).*get)(&text), S_OK);
        EXPECT_NE(text, nullptr);  // never null after construction
        EXPECT_EQ(SysStringLen(text), 0u);
        SysFreeString(text);
    }
    EXPECT_EQ(s->control(), nullptr);
    EXPECT_EQ(s->line(), nullptr);
}

// The worked examples of the span and fade rules, without a control.
TEST(Selection, SpanAndFadeWritesKeepTheFadesInsideTheSpan)
{
    enum Field { start, end, fadeIn, fadeOut };
    // The fades must fit between the edges. Start is at most 100 - 30 - 40 = 30, and end is at
    // least 20 + 30 + 40 = 90. With synchro the written fade is clamped first and the other one
    // then gets the same written value, clamped to what is left: fade-out 70 stays 70, and fade-in
    // gets 100 - 70 = 30.
    struct Case {
        const char* name;
        Span before;
        bool synchro;
        Field field;
        LONG value;
        Span after;
    } cases[] = {
        {"start limited by end and both fades", {0, 100, 30, 40}, false, start, 50, {30, 100, 30, 40}},
        {"start below end is kept", {0, 100, 10, 10}, false, start, 70, {70, 100, 10, 10}},
        {"end limited by start and both fades", {20, 100, 30, 40}, false, end, 50, {20, 90, 30, 40}},
        {"fade-in clamped against fade-out", {0, 100, 0, 40}, false, fadeIn, 80, {0, 100, 60, 40}},
        {"synchro: fade-out gets the written value, clamped", {0, 100, 0, 40}, true, fadeIn, 80, {0, 100, 60, 40}},
        {"synchro: both fades of a small value", {0, 100, 0, 0}, true, fadeIn, 20, {0, 100, 20, 20}},
        {"fade-out mirror with synchro", {0, 100, 10, 0}, true, fadeOut, 70, {0, 100, 30, 70}},
        {"negative fade becomes 0", {0, 100, 10, 10}, true, fadeOut, -5, {0, 100, 0, 0}},
        {"fade on an inverted span never goes negative", {50, 40, 0, 0}, false, fadeIn, 5, {50, 40, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new selection for each row, so no row depends on the one before it.
        ComPtr<Selection> s = newSelection();
        setSpan(*s, c.before);
        s->state().synchroFade = c.synchro;
        switch (c.field) {
        case start: EXPECT_EQ(s->put_StartPos(c.value), S_OK); break;
        case end: EXPECT_EQ(s->put_EndPos(c.value), S_OK); break;
        case fadeIn: EXPECT_EQ(s->put_FadeInLen(c.value), S_OK); break;
        case fadeOut: EXPECT_EQ(s->put_FadeOutLen(c.value), S_OK); break;
        }
        const Span got = spanOf(*s);
        EXPECT_EQ(got.start, c.after.start);
        EXPECT_EQ(got.end, c.after.end);
        EXPECT_EQ(got.fadeIn, c.after.fadeIn);
        EXPECT_EQ(got.fadeOut, c.after.fadeOut);
    }
}

TEST(Selection, ExtremeSpanValuesSaturateInsteadOfWrapping)
{
    ComPtr<Selection> s = newSelection();
    // The limit for the start is the end less both fades, INT32_MIN + 10 - 200, which does not fit
    // in 32 bits. Wrapped around it would be a huge positive number and the 0 would be let
    // through.
    setSpan(*s, {0, INT32_MIN + 10, 100, 100});
    s->put_StartPos(0);
    EXPECT_EQ(s->state().startPos, INT32_MIN);

    // The mirror case: the start plus both fades passes INT32_MAX, so the lowest end allowed stays
    // at INT32_MAX.
    setSpan(*s, {INT32_MAX - 10, 0, 100, 100});
    s->put_EndPos(0);
    EXPECT_EQ(s->state().endPos, INT32_MAX);
}

// Only -1 switches the flag on. A caller that passes 1 for true leaves it off.
TEST(Selection, SynchroFadeStoresTrueOnlyForMinusOne)
{
    ComPtr<Selection> s = newSelection();
    VARIANT_BOOL read = 0;
    s->put_SynchroFade(1);
    s->get_SynchroFade(&read);
    EXPECT_EQ(read, 0);
    s->put_SynchroFade(VARIANT_TRUE);
    s->get_SynchroFade(&read);
    EXPECT_EQ(read, VARIANT_TRUE);
    // Written while the flag is on, so this shows that another nonzero value switches it off and
    // is not just ignored.
    s->put_SynchroFade(2);
    s->get_SynchroFade(&read);
    EXPECT_EQ(read, 0);
}

TEST(Selection, ColoursAreStoredUnchangedButEnvelopeColoursAreResolved)
{
    ComPtr<Selection> s = newSelection();
    s->put_Color(0x80000005);
    OLE_COLOR color = 0;
    s->get_Color(&color);
    EXPECT_EQ(color, 0x80000005u);

    // The stored form has alpha on top, then red, green and blue. A COLORREF keeps red in the low
    // byte, so the bytes are turned round as well as extended.
    s->put_EnvelopeColor(RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(s->state().envelopeColor, 0xFF112233u);

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The system colour is looked up when it is written, so the state holds the RGB value of that
    // moment and not the reference.
    s->put_TickColor(0x8000000F);
    EXPECT_EQ(s->state().tickColor,
              0xFF000000u | (DWORD{GetRValue(face)} << 16) | (DWORD{GetGValue(face)} << 8) | GetBValue(face));

    // The flag is cleared first so that the setter must be what raises it. The text colour starts
    // equal to the wave colour but does not follow it afterwards.
    s->state().waveDirty = false;
    const OLE_COLOR textColor = s->state().waveTextColor;
    s->put_WaveColor(RGB(1, 2, 3));
    EXPECT_TRUE(s->state().waveDirty.load());
    EXPECT_EQ(s->state().waveTextColor, textColor);
}

TEST(Selection, StringPropertiesReturnCopiesAndTreatNullAsEmpty)
{
    ComPtr<Selection> s = newSelection();
    nuv::Bstr text("clip \xE2\x99\xAA");
    ASSERT_EQ(s->put_Text(text.get()), S_OK);
    BSTR out = nullptr;
    ASSERT_EQ(s->get_Text(&out), S_OK);
    // The caller gets its own string, which it can free without touching the one that was passed
    // in.
    EXPECT_NE(out, text.get());
    EXPECT_EQ(nuv::Utf8FromBstr(out), "clip \xE2\x99\xAA");
    SysFreeString(out);

    ASSERT_EQ(s->put_Text(nullptr), S_OK);
    EXPECT_TRUE(s->state().text.empty());
}

TEST(Selection, MembersThatNeedTheControlDoNothingWithoutOne)
{
    ComPtr<Selection> s = newSelection();
    // Both calls report success although nothing moves, so a caller cannot tell from the result
    // that the control is missing.
    EXPECT_EQ(s->SetPos(500, 600), S_OK);
    EXPECT_EQ(s->Move(-50), S_OK);
    EXPECT_EQ(s->state().startPos, 0);
    EXPECT_EQ(s->state().endPos, 10);

    // No MinPos, no MaxPos, no snapping.
    s->state().samples = 1000;
    // Samples are set, so a lack of snapping comes from the missing control and not from an empty
    // source.
    s->put_EndPos(2000000);
    s->put_StartPos(-100);
    EXPECT_EQ(s->state().startPos, -100);
    EXPECT_EQ(s->state().endPos, 2000000);
}

TEST(Selection, NullOutputsAreRefused)
{
    ComPtr<Selection> s = newSelection();
    for (auto get : {&Selection::get_StartPos, &Selection::get_EndPos, &Selection::get_FadeInLen,
                     &Selection::get_FadeOutLen, &Selection::get_Index, &Selection::get_Samples,
                     &Selection::get_StartOffset, &Selection::get_ParamCount, &Selection::get_ToolTipMaxWidth,
                     &Selection::GetFrequency})
        EXPECT_EQ(((*s).*get)(nullptr), E_POINTER);
    for (auto get : {&Selection::get_Text, &Selection::get_ToolTipText, &Selection::get_FileName,
                     &Selection::GetOutFileName})
        EXPECT_EQ(((*s).*get)(nullptr), E_POINTER);
    EXPECT_EQ(s->get_Color(nullptr), E_POINTER);
    EXPECT_EQ(s->get_Visible(nullptr), E_POINTER);
    EXPECT_EQ(s->get_SynchroFade(nullptr), E_POINTER);
    EXPECT_EQ(s->get_ToolTipStyle(nullptr), E_POINTER);
    EXPECT_EQ(s->GetChannels(nullptr), E_POINTER);
    // The selection has no parameters, yet the answer is E_POINTER: a null output is reported
    // ahead of the bad index.
    EXPECT_EQ(s->get_Param(0, nullptr), E_POINTER);
    EXPECT_EQ(s->get_ParamByLong(0, nullptr), E_POINTER);
}

// ---- with a control ----

class AttachedSelection : public AttachedLine {
protected:
    // Adding the selection goes through the line and may itself redraw or mark it dirty, so both
    // are reset last and a test starts from a clean count.
    void SetUp() override
    {
        AttachedLine::SetUp();
        s = add();
        ASSERT_TRUE(s);
        control.resetCounters();
        line->setDirty(false);
    }

    ComPtr<Selection> s;
};

TEST_F(AttachedSelection, ChangesMarkTheLineDirtyAndRefreshOnce)
{
    s->put_Color(RGB(1, 2, 3));
    EXPECT_TRUE(line->isDirty());
    EXPECT_EQ(control.refreshCount, 1);

    // Tooltip writes and the format store never redraw.
    control.resetCounters();
    nuv::Bstr tip("tip");
    s->put_ToolTipText(tip.get());
    s->put_ToolTipStyle(ttBalloon);
    s->put_ToolTipMaxWidth(10);
    s->SetFormatEx(1, 2, 3, 4);
    EXPECT_EQ(control.refreshCount, 0);
}

TEST_F(AttachedSelection, MinPosWinsOverTheFadeLimit)
{
    control.min = 100;
    // The fade limit is 1000 - 40 = 960, so it leaves the written 0 alone and only MinPos raises
    // it to 100.
    setSpan(*s, {0, 1000, 20, 20});
    s->put_StartPos(0);
    EXPECT_EQ(s->state().startPos, 100);

    setSpan(*s, {0, 100, 20, 20});
    s->put_StartPos(500);  // the fade limit gives 60, below MinPos
    // MinPos is applied after the fade limit. The start ends up level with the end at 100 although
    // the fades need 40, so the fades need not fit inside the span once MinPos has stepped in.
    EXPECT_EQ(s->state().startPos, 100);
    EXPECT_EQ(s->state().openStartPos, 100);
}

TEST_F(AttachedSelection, EndBeyondMaxPosGrowsTheTimelineThroughTheControl)
{
    control.max = 1000;
    s->put_EndPos(1500);
    // The end is not cut to the range; the range is widened by writing the control's MaxPos once.
    EXPECT_EQ(control.maxPosWrites, std::vector<LONG>{1500});
    EXPECT_EQ(control.max, 1500);
    EXPECT_EQ(s->state().endPos, 1500);

    // The end moves back inside the range of 1500, and the range is not shrunk to follow it.
    s->put_EndPos(1200);
    EXPECT_EQ(control.maxPosWrites.size(), 1u);
}

// Samples 1000 over a view of 10000 units on 1000 pixels: u = 10, so the
// 8-pixel window is 80 units.
class SnappingSelection : public AttachedSelection {
protected:
    void SetUp() override
    {
        AttachedSelection::SetUp();
        control.viewStart = 0;
        control.viewEnd = 10000;
        control.axisWidth = 1000;
        // Without fades the edge limits leave room, so a changed position in these tests comes
        // from snapping.
        setSpan(*s, {0, 5000, 0, 0});
        s->state().samples = 1000;
    }
};

TEST_F(SnappingSelection, EndSnapsOnlyBackOntoTheBoundaryBelowIt)
{
    struct Case {
        LONG start, offset, end, expected;
    } cases[] = {
        {0, 0, 3030, 3000},     // 3 pixels after a boundary
        {0, 0, 2970, 2970},     // 3 pixels before: no snap forward
        {0, 0, 3079, 3000},     // just inside the window
        {0, 0, 3080, 3080},     // exactly 8 pixels: strictly inside only
        {100, 50, 2170, 2150},  // boundaries at start + offset + k * samples
        {0, 0, 30, 30},         // within the first repeat: q = 0, never snaps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << c.end);
        // Written directly, since put_StartPos could snap the start and change the offset of the
        // row.
        s->state().startPos = c.start;
        s->state().startOffset = c.offset;
        s->put_EndPos(c.end);
        EXPECT_EQ(s->state().endPos, c.expected);
    }
}

TEST_F(SnappingSelection, StartSnapsToANearBoundaryFromEitherSide)
{
    struct Case {
        LONG offset, expectedStart, expectedOffset;
    } cases[] = {
        {995, 495, 0},  // previous boundary 5 units back
        {30, 530, 0},   // next boundary 30 units ahead
        {500, 500, 500},
        {0, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        s->state().startOffset = c.offset;
        s->put_StartPos(500);
        EXPECT_EQ(s->state().startPos, c.expectedStart);
        EXPECT_EQ(s->state().startOffset, c.expectedOffset);
        EXPECT_EQ(s->state().openStartPos, c.expectedStart + c.expectedOffset);
    }
}

TEST_F(SnappingSelection, NothingSnapsWithoutSamplesOrWithoutATimeAxis)
{
    // A repeat length of 0 gives no boundaries, and an axis of 0 pixels gives no units per pixel
    // to size the window with. In both cases 3030 stays, where it would otherwise snap to 3000.
    s->state().samples = 0;
    s->put_EndPos(3030);
    EXPECT_EQ(s->state().endPos, 3030);

    s->state().samples = 1000;
    control.axisWidth = 0;
    s->put_EndPos(3030);
    EXPECT_EQ(s->state().endPos, 3030);
}

TEST_F(SnappingSelection, RescalingTheSourceLengthSnapsTheEnd)
{
    // Written directly and far from a boundary of the old length. With the new length two repeats
    // end at 2 * 918 = 1836, and 1900 - 1836 = 64 is inside the window of 80.
    s->state().endPos = 1900;
    s->rescaleSamples(48000, 44100);
    EXPECT_EQ(s->state().samples, 918);  // trunc(1000 * (44100 / 48000))
    EXPECT_EQ(s->state().endPos, 1836);  // two repeats; 64 units past the boundary
}

TEST_F(AttachedSelection, SetPosOpensTheEndBeforeMovingTheStart)
{
    s->state().startOffset = 40;
    // The span starts as 0 to 10. If the start were moved first it would be held at the old end,
    // 10, so the end has to be moved before it. The offset is dropped too, which makes
    // openStartPos equal to the start.
    EXPECT_EQ(s->SetPos(500, 600), S_OK);
    EXPECT_EQ(s->state().startPos, 500);
    EXPECT_EQ(s->state().endPos, 600);
    EXPECT_EQ(s->state().startOffset, 0);
    EXPECT_EQ(s->state().openStartPos, 500);
}

TEST_F(AttachedSelection, MoveKeepsTheLengthAndIgnoresTheRange)
{
    control.viewStart = -20;
    control.viewEnd = 30;
    setSpan(*s, {0, 100, 0, 0});
    s->state().startOffset = 7;
    // Moves both edges by the same amount, without the edge rules. The offset stays, so
    // openStartPos is -50 + 7 = -43, and the visible part is the new span cut to the view, -20 to
    // 30. The changes are wrapped in one update pair, which must be balanced again at the end.
    EXPECT_EQ(s->Move(-50), S_OK);
    EXPECT_EQ(s->state().startPos, -50);
    EXPECT_EQ(s->state().endPos, 50);
    EXPECT_EQ(s->state().openStartPos, -43);
    EXPECT_EQ(s->state().visibleStart, -20);
    EXPECT_EQ(s->state().visibleEnd, 30);
    EXPECT_EQ(control.beginUpdateCount, 1);
    EXPECT_EQ(control.endUpdateCount, 1);
    EXPECT_EQ(control.updateDepth, 0);
    EXPECT_TRUE(control.maxPosWrites.empty());
}

TEST_F(AttachedSelection, EnvelopeRangeFollowsTheEdgesOnlyInEnvelopeMode)
{
    // Taken before any write, as the value that must survive as long as the end itself is not
    // moved.
    const float end = s->state().envelope.rangeEnd();
    s->put_StartPos(5);
    EXPECT_EQ(s->state().envelope.rangeStart(), 0.0f);

    control.envelopeOn = true;
    setSpan(*s, {0, 1000, 0, 0});
    s->put_StartPos(100);
    EXPECT_EQ(s->state().envelope.rangeStart(), 100.0f);
    // Each edge writes its own side of the range. Move writes both: 100 to 900 is 800 long, so
    // from 300 it reaches 1100.
    EXPECT_EQ(s->state().envelope.rangeEnd(), end);
    s->put_EndPos(900);
    EXPECT_EQ(s->state().envelope.rangeStart(), 100.0f);
    EXPECT_EQ(s->state().envelope.rangeEnd(), 900.0f);
    s->Move(300);
    EXPECT_EQ(s->state().envelope.rangeStart(), 300.0f);
    EXPECT_EQ(s->state().envelope.rangeEnd(), 1100.0f);
}

TEST_F(AttachedSelection, WorkingFileLivesInTheControlsWorkingDirectory)
{
    // The directory name has a dot in it, so the change to .wav below must replace the extension
    // of the file name and leave the directory alone.
    control.dir = u"/tmp/work.d/NuvTest";
    s->state().outFileName = u"song0.tlt";
    BSTR path = nullptr;
    ASSERT_EQ(s->GetOutFileName(&path), S_OK);
    EXPECT_EQ(nuv::Utf8FromBstr(path), "/tmp/work.d/NuvTest/song0.tlt");
    SysFreeString(path);

    s->state().viaVideo = true;
    s->state().outFileName = u"clip0.tlt";
    EXPECT_EQ(s->workingFilePath(), u"/tmp/work.d/NuvTest/clip0.wav");
}

TEST_F(AttachedSelection, ClearTempFileDeletesThePeakFileOfEachChannel)
{
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / "nuv_model_cleartemp";
    // Clears what an earlier run that stopped halfway may have left, which could upset the checks
    // below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each stream is a temporary that closes its file at the end of the statement, so no file is
    // still open when it is to be deleted.
    for (const char* name : {"song0.tlt", "song00.tlt", "song01.tlt", "song02.tlt"})
        std::ofstream(dir / name) << "x";

    control.dir = nuv::Utf16FromUtf8(dir.string());
    s->state().outFileName = u"song0.tlt";
    // A peak file's name is the working file's stem followed by the channel index, so two channels
    // mean song00 and song01. The stem itself ends in a digit, which catches code that would strip
    // or misread it.
    s->state().countChannels = 2;
    EXPECT_EQ(s->ClearTempFile(), S_OK);

    EXPECT_TRUE(fs::exists(dir / "song0.tlt"));   // the working file stays
    EXPECT_FALSE(fs::exists(dir / "song00.tlt"));
    EXPECT_FALSE(fs::exists(dir / "song01.tlt"));
    EXPECT_TRUE(fs::exists(dir / "song02.tlt"));  // no third channel
    fs::remove_all(dir);
}

// ---- through IDispatch ----

namespace {

// A property put must name its single argument DISPID_PROPERTYPUT. The VARIANT is passed as a
// shallow copy, so the caller still owns whatever it holds.
HRESULT invokePut(IDispatch* object, DISPID id, VARIANT value)
{
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

// Takes arguments as well, for properties that are read with an index. DISPPARAMS expects
// arguments last first, which matters once there is more than one.
HRESULT invokeGet(IDispatch* object, DISPID id, VARIANT* args, UINT count, VARIANT* result)
{
    DISPPARAMS params{args, nullptr, count, 0};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params, result, nullptr, nullptr);
}

}  // namespace

TEST(Selection, MembersAreReachableByDispatchId)
{
    ComPtr<Selection> s = newSelection();
    // Borrowed from s without a reference of its own, so it is valid only while s is held.
    IDispatch* dispatch = static_cast<IASelection*>(s.get());

    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 40;
    ASSERT_EQ(invokePut(dispatch, 2, value), S_OK);  // EndPos
    value.lVal = 70;
    ASSERT_EQ(invokePut(dispatch, 1, value), S_OK);  // StartPos, limited by EndPos
    EXPECT_EQ(s->state().startPos, 40);

    // The variant is used again for another type, so vt has to change together with the value.
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_TRUE;
    ASSERT_EQ(invokePut(dispatch, 32, value), S_OK);  // SynchroFade
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(invokeGet(dispatch, 32, nullptr, 0, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);

    // AddParam (44) then ParamByBSTR (49) with the index argument and a retval.
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = nuv::BstrFromUtf8("host data");
    DISPPARAMS addArgs{&text, nullptr, 1, 0};
    ASSERT_EQ(dispatch->Invoke(44, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &addArgs, nullptr, nullptr, nullptr),
              S_OK);
    // Frees the caller's string before the parameter is read back, so the later match shows that
    // the selection kept its own copy.
    VariantClear(&text);
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = 0;
    ASSERT_EQ(invokeGet(dispatch, 49, &index, 1, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(nuv::Utf8FromBstr(result.bstrVal), "host data");
    VariantClear(&result);

    // Written in lower case on purpose: member names are looked up without regard to case.
    nuv::Bstr name("fadeinlen");
    LPOLESTR names[] = {name.get()};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 3);
}
