// SplitSelection: the two parts play exactly what the clip played, keep its
// audio without a new import, divide its envelope and fades, and survive
// the document round trip.
#include "audio/AudioFiles.h"
#include "control/ControlFixture.h"
#include "control/SinkFixture.h"
#include "model/Selection.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

namespace nuv::test {
namespace {

// Splits clips on a real control and checks that nothing audible or stored is lost. Each test
// writes a WAV file, fills a selection's state by hand to match it, cuts through the editing
// interface, then looks at the result as mixed samples, as the state of the parts or as the
// control's XML text. The control comes from the base fixture, so the base setup runs first. Its
// length of 6000 positions fixes the size of the mix the first test compares.
class SplitSelection : public SinkControlTest {
protected:
    void SetUp() override
    {
        SinkControlTest::SetUp();
        ASSERT_EQ(control->put_MaxPos(6000), S_OK);
        ASSERT_EQ(control->QueryInterface(IID_INuvTimeLinesEditing, editing.putVoid()), S_OK);
    }

    // Helpers that return a value use EXPECT, since ASSERT needs a function returning void. After
    // a failed Add the caller goes on with whatever pointer came back.
    ComPtr<IATimeLine> newLine()
    {
        ComPtr<IATimeLine> line;
        EXPECT_EQ(control->Add(line.put()), S_OK);
        return line;
    }

    // A clip of `frames` distinct frames over start .. end with a loop phase.
    model::Selection& addClip(IATimeLine* line, const char* name, int64_t frames, int16_t channels, LONG start,
                              LONG end, LONG startOffset, int seed)
    {
        std::vector<int16_t> samples;
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                samples.push_back(static_cast<int16_t>(((f * 97 + seed * 1013 + c * 5000) % 60001) - 30000));
        // The remainder less 30000 stays within -30000 to 30000 and fits 16 bits. As 97 and 60001
        // share no factor, values in a channel repeat only after 60001 frames, so a part starting
        // one frame off gives other samples. Frame 0 of channel 0 with seed 1 is 1013 - 30000 =
        // -28987.
        const auto path = dir / name;
        writeWav(path, 48000, channels, samples);
        ComPtr<IASelection> selection = addSelection(line);
        EXPECT_EQ(selection->SetPos(start, end), S_OK);
        auto* impl = com::implementationOf<model::Selection>(selection.get());
        model::SelectionState& s = impl->state();
        s.fileName = Utf16FromUtf8(path.string());
        s.contentKind = 2;
        // Length and channel count must agree with the file just written, as they are set here by
        // hand.
        s.samples = static_cast<LONG>(frames);
        s.countChannels = channels;
        s.startOffset = startOffset;
        // The position where the loop's first full iteration begins: a clip at 1000 with an offset
        // of 200 has it at 1200.
        s.openStartPos = start + startOffset;
        return *impl;
    }

    // Reads the whole mix in blocks of the given amount until a null array marks the end. The
    // result counts values, not positions: 6000 positions in stereo give 12000.
    std::vector<int16_t> mix(LONG amount, int channels)
    {
        EXPECT_EQ(control->BeginReading(static_cast<SHORT>(channels)), S_OK);
        std::vector<int16_t> out;
        for (;;) {
            SAFEARRAY* array = nullptr;
            EXPECT_EQ(control->ReadAudio(amount, &array), S_OK);
            if (!array)
                break;
            void* data = nullptr;
            SafeArrayAccessData(array, &data);
            const auto* values = static_cast<const int16_t*>(data);
            out.insert(out.end(), values, values + array->rgsabound[0].cElements);
            // The array has to be unlocked before it is destroyed, because SafeArrayDestroy
            // refuses a locked one.
            SafeArrayUnaccessData(array);
            SafeArrayDestroy(array);
        }
        EXPECT_EQ(control->EndReading(), S_OK);
        return out;
    }

    // Gives the right part, or null when the split failed, which callers use as the sign of
    // success.
    ComPtr<IASelection> split(LONG line, LONG index, LONG pos)
    {
        ComPtr<IASelection> right;
        EXPECT_EQ(editing->SplitSelection(line, index, pos, right.put()), S_OK);
        return right;
    }

    ScratchDir dir;
    ComPtr<INuvTimeLinesEditing> editing;
};

TEST_F(SplitSelection, TheMixIsUnchangedSampleForSample)
{
    // Loops with and without a lead-in, cut in the lead-in, on a loop
    // boundary and inside an iteration; envelopes of every curve type (a
    // shaped one for the straight type, level ones for the two that smooth
    // across points); mono and stereo sources and outputs.
    struct Case {
        const char* name;
        SHORT envelopeType;
        bool shaped;
        int16_t channels;
        LONG startOffset;
        std::vector<LONG> cuts;
    };
    // In the first case the lead-in runs from 400 to 700 and iterations of 800 begin at 700, 1500,
    // 2300 and 3100. So 450 cuts the lead-in, 700 is a boundary, and 1000 and 2333 fall inside
    // iterations. In the third, 401 leaves a left part one position long.
    const Case cases[] = {
        {"straight, lead-in, stereo", 0, true, 2, 300, {450, 700, 1000, 2333}},
        {"straight, no lead-in, mono", 0, true, 1, 0, {1200, 1100 + 800, 2999}},
        {"smoothed, lead-in, stereo", 1, false, 2, 450, {401, 850, 2000}},
        {"filtered, lead-in, mono", 2, false, 1, 123, {555, 3111}},
    };
    for (const Case& c : cases) {
        for (int outChannels : {2, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", output channels " + std::to_string(outChannels));
            // Empties the control so that the line added next has index 0, the one the cuts below
            // name.
            ASSERT_EQ(control->DeleteAll(), S_OK);
            ASSERT_EQ(control->put_EnvelopeType(c.envelopeType), S_OK);
            ComPtr<IATimeLine> line = newLine();
            ComPtr<IATimeLine> other = newLine();
            model::Selection& clip = addClip(line.get(), "a.wav", 800, c.channels, 400, 3400, c.startOffset, 1);
            addClip(other.get(), "b.wav", 500, 2, 100, 1900, 0, 2);  // another line shares the output
            audio::Envelope& envelope = clip.state().envelope;
            // Lays down the two end points first; the level case then moves them by index as
            // points 0 and 1.
            envelope.assignRange(400, 3400);
            if (c.shaped) {
                envelope.addPoint(900, -12);
                envelope.addPoint(1700, 15);
                envelope.addPoint(2600, 4);
            } else {
                envelope.movePoint(0, 400, 7);
                envelope.movePoint(1, 3400, 7);
            }
            // None of these divides the mix evenly, so the last read is short, and block borders
            // fall at different places around the cuts.
            const LONG amounts[] = {4096, 777, 64};
            std::vector<std::vector<int16_t>> before;
            for (LONG amount : amounts)
                before.push_back(mix(amount, outChannels));
            ASSERT_EQ(before[0].size(), 6000u * outChannels);
            // Guards against comparing silence with silence: the other line's clip ends at 1900.
            ASSERT_NE(before[0][2500 * outChannels], 0);  // the clip sounds alone there

            // Each cut splits the part holding it.
            for (LONG cut : c.cuts) {
                LONG count = 0;
                // Counted afresh for each cut, since the one before added a part: after 450, the
                // cut at 700 belongs to the part from 450 to 3400.
                line->get_SelectionCount(&count);
                bool cutMade = false;
                for (LONG i = 0; i < count && !cutMade; ++i) {
                    ComPtr<IASelection> part;
                    line->get_Selection(i, part.put());
                    LONG start = 0, end = 0;
                    part->get_StartPos(&start);
                    part->get_EndPos(&end);
                    // Strict on both sides, as a cut on a part's edge is refused.
                    if (start < cut && cut < end)
                        cutMade = split(0, i, cut) != nullptr;
                }
                EXPECT_TRUE(cutMade) << cut;
            }
            for (size_t i = 0; i < std::size(amounts); ++i) {
                SCOPED_TRACE(amounts[i]);
                const std::vector<int16_t> after = mix(amounts[i], outChannels);
                ASSERT_EQ(after.size(), before[i].size());
                size_t firstDifference = 0;
                // Finds the first mismatch so that a failure names one position instead of
                // printing thousands of samples. The size check above keeps both indices in range.
                while (firstDifference < after.size() && after[firstDifference] == before[i][firstDifference])
                    ++firstDifference;
                EXPECT_EQ(firstDifference, after.size()) << "first differing value at position "
                                                         << firstDifference / outChannels;
            }
        }
    }
}

TEST_F(SplitSelection, PartsKeepTheAudioDivideFadesAndEnvelopeAndRoundTrip)
{
    ComPtr<IATimeLine> line = newLine();
    model::Selection& clip = addClip(line.get(), "a.wav", 1000, 2, 1000, 5000, 200, 3);
    clip.state().fadeInLen = 300;
    clip.state().fadeOutLen = 400;
    clip.state().envelope.assignRange(1000, 5000);
    clip.state().envelope.addPoint(2000, 9);  // the cut at 3000 lies a third of the way to the end at 0
    // Connected only now, so the events of building the clip are not recorded.
    RecordingSink* sink = connect();

    ComPtr<IASelection> right = split(0, 0, 3000);
    ASSERT_TRUE(right);
    // The left part is the original object, shortened in place, so this reference sees its state
    // after the split.
    const model::SelectionState& l = clip.state();
    const model::SelectionState& r = com::implementationOf<model::Selection>(right.get())->state();
    EXPECT_EQ(l.startPos, 1000);
    EXPECT_EQ(l.endPos, 3000);
    EXPECT_EQ(l.fadeInLen, 300);
    EXPECT_EQ(l.fadeOutLen, 0);
    EXPECT_EQ(r.startPos, 3000);
    EXPECT_EQ(r.endPos, 5000);
    EXPECT_EQ(r.fadeInLen, 0);
    EXPECT_EQ(r.fadeOutLen, 400);
    // Iterations of 1000 begin at 1200, 2200 and 3200, so 200 positions of the running one remain
    // at the cut.
    EXPECT_EQ(r.startOffset, 200);  // base 1200: the next boundary after 3000 is 4200
    EXPECT_EQ(r.fileName, l.fileName);
    EXPECT_EQ(r.outFileName, l.outFileName);
    EXPECT_EQ(r.contentKind, 2);
    EXPECT_FALSE(r.importRunning.load());
    ASSERT_EQ(l.envelope.points().size(), 3u);
    EXPECT_EQ(l.envelope.points().back().x, 3000.0f);
    // From 9 at 2000 down to 0 at 5000, the value at 3000 is 9 - 9 * 1000 / 3000 = 6. Both parts
    // get a point with it, so the envelope does not jump at the cut.
    EXPECT_NEAR(l.envelope.points().back().y, 6.0f, 1e-4);
    ASSERT_EQ(r.envelope.points().size(), 2u);
    EXPECT_EQ(r.envelope.points().front().x, 3000.0f);
    EXPECT_NEAR(r.envelope.points().front().y, 6.0f, 1e-4);
    EXPECT_EQ(r.envelope.points().back().x, 5000.0f);
    // The events of an added selection, the last one with the right part's span.
    const RecordedEvent* change = nullptr;
    for (const RecordedEvent& e : sink->events)
        if (e.id == DISPID_ItemChange)
            change = &e;
    ASSERT_NE(change, nullptr);
    ASSERT_EQ(change->args.size(), 4u);
    EXPECT_EQ(change->args[1].value, 1);
    EXPECT_EQ(change->args[2].value, 3000);
    EXPECT_EQ(change->args[3].value, 5000);

    // Both parts come back from the control's document.
    BSTR text = nullptr;
    ASSERT_EQ(control->GetXMLString(0, &text), S_OK);
    const Bstr document = Bstr::adopt(text);
    // A second control reads the text, so the values below come from the document and not from the
    // parts above.
    ComPtr<IATimeLines> other = createControl();
    ASSERT_EQ(other->PutXMLString(0, document.get()), S_OK);
    ComPtr<IATimeLine> readLine;
    ASSERT_EQ(other->get_Item(0, readLine.put()), S_OK);
    LONG count = 0;
    readLine->get_SelectionCount(&count);
    ASSERT_EQ(count, 2);
    // Zeros differ from every expected value, so a getter that writes nothing fails the checks.
    LONG values[4] = {};
    ComPtr<IASelection> readRight;
    readLine->get_Selection(1, readRight.put());
    readRight->get_StartPos(&values[0]);
    readRight->get_EndPos(&values[1]);
    readRight->get_StartOffset(&values[2]);
    readRight->get_FadeOutLen(&values[3]);
    EXPECT_EQ(values[0], 3000);
    EXPECT_EQ(values[1], 5000);
    EXPECT_EQ(values[2], 200);
    EXPECT_EQ(values[3], 400);
}

TEST_F(SplitSelection, RefusesPositionsOutsideAndIndicesOfNothing)
{
    ComPtr<IATimeLine> line = newLine();
    addClip(line.get(), "a.wav", 1000, 2, 1000, 5000, 0, 4);
    BSTR text = nullptr;
    control->GetXMLString(0, &text);
    const Bstr before = Bstr::adopt(text);
    struct Case {
        LONG line, index, pos;
    };
    // The clip's own edges, 1000 and 5000, are refused too, since a cut there would leave an empty
    // part.
    for (const Case& c : {Case{0, 0, 1000}, Case{0, 0, 5000}, Case{0, 0, 999}, Case{0, 0, 7000}, Case{0, 1, 2000},
                          Case{0, -1, 2000}, Case{1, 0, 2000}, Case{-1, 0, 2000}}) {
        ComPtr<IASelection> right;
        EXPECT_EQ(editing->SplitSelection(c.line, c.index, c.pos, right.put()), E_INVALIDARG);
        EXPECT_FALSE(right);
    }
    // Position 2000 is valid, so the null result pointer alone causes the refusal. The text
    // comparison below also shows that no split happened before it.
    EXPECT_EQ(editing->SplitSelection(0, 0, 2000, nullptr), E_POINTER);
    control->GetXMLString(0, &text);
    EXPECT_EQ(Bstr::adopt(text).utf8(), before.utf8());
}

}  // namespace
}  // namespace nuv::test
