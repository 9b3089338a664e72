// The mixdown through the control's members, against a mix computed here
// position by position from the fixture samples.
#include "AudioFiles.h"
#include "EnvelopeFixture.h"

#include "audio/DecodedPlaybackSource.h"
#include "audio/PlaybackSource.h"
#include "control/ControlFixture.h"
#include "model/Selection.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace nuv::test {
namespace {

struct Source {
    std::filesystem::path path;
    int16_t channels = 2;
    std::vector<int16_t> samples;  // interleaved
    int64_t frames() const { return static_cast<int64_t>(samples.size()) / channels; }
    // Value of channel c at frame f as an output of `outChannels` channels.
    int16_t value(int64_t f, int c, int outChannels) const
    {
        if (outChannels == 1 && channels == 2)
            return static_cast<int16_t>((samples[2 * f] + samples[2 * f + 1]) / 2);
        return samples[f * channels + std::min(c, channels - 1)];
    }
};

struct Clip {
    model::Selection* selection;
    const Source* source;
};

class MixdownTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_EQ(control->put_MaxPos(kMaxPos), S_OK);
    }

    static constexpr LONG kMaxPos = 20000;

    // A source whose frames differ from each other and from other sources'.
    const Source& makeSource(const std::string& name, int64_t frames, int16_t channels, int seed, int32_t rate = 48000)
    {
        auto source = std::make_unique<Source>();
        source->path = dir / name;
        source->channels = channels;
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                source->samples.push_back(static_cast<int16_t>(((f * 97 + seed * 1013 + c * 5000) % 60001) - 30000));
        writeWav(source->path, rate, channels, source->samples);
        sources.push_back(std::move(source));
        return *sources.back();
    }

    ComPtr<IATimeLine> newLine()
    {
        ComPtr<IATimeLine> line;
        EXPECT_EQ(control->Add(line.put()), S_OK);
        return line;
    }

    // A clip playing `source` over start .. end with the given loop phase.
    model::Selection* addClip(IATimeLine* line, const Source& source, LONG start, LONG end, LONG startOffset = 0)
    {
        ComPtr<IASelection> selection = addSelection(line);
        EXPECT_EQ(selection->SetPos(start, end), S_OK);
        auto* impl = com::implementationOf<model::Selection>(selection.get());
        model::SelectionState& s = impl->state();
        EXPECT_EQ(s.startPos, start);
        EXPECT_EQ(s.endPos, end);
        s.fileName = Utf16FromUtf8(source.path.string());
        s.contentKind = 2;
        s.samples = static_cast<LONG>(source.frames());
        s.countChannels = source.channels;
        s.startOffset = startOffset;
        s.openStartPos = start + startOffset;
        impl->changeNotification();  // as a finished import leaves it
        clips.push_back({impl, &source});
        return impl;
    }

    static bool isPlaying(IATimeLine* line)
    {
        VARIANT_BOOL checked = 0, enabled = 0;
        line->get_Checked(&checked);
        line->get_Enabled(&enabled);
        return checked != VARIANT_FALSE && enabled != VARIANT_FALSE;
    }

    // The mix at positions from .. to, straight from the rules: a clip adds
    // trunc(x × 0.5 × (1 + g)) of its source frame (p - base) mod L; clips of
    // one line covering p share it by 1 / k; each line adds trunc(M × W).
    std::vector<int16_t> expectedMix(int64_t from, int64_t to, int channels)
    {
        std::vector<std::vector<Clip>> lines;
        std::size_t linesWithAudio = 0;
        LONG count = 0;
        control->get_Count(&count);
        for (LONG l = 0; l < count; ++l) {
            ComPtr<IATimeLine> line;
            control->get_Item(l, line.put());
            std::vector<Clip> playing;
            if (isPlaying(line.get())) {
                for (const Clip& clip : clips)
                    if (clip.selection->line() == com::implementationOf<model::Line>(line.get()) &&
                        clip.selection->state().contentKind == 2 && !clip.selection->state().importRunning)
                        playing.push_back(clip);
            }
            linesWithAudio += playing.empty() ? 0 : 1;
            lines.push_back(std::move(playing));
        }
        const double weight = linesWithAudio ? 1.0 / linesWithAudio : 0.0;
        std::vector<int16_t> mix;
        for (int64_t p = from; p < to; ++p) {
            for (int c = 0; c < channels; ++c) {
                int64_t out = 0;
                for (const auto& line : lines) {
                    std::vector<const Clip*> covering;
                    for (const Clip& clip : line) {
                        const auto& s = clip.selection->state();
                        if (s.startPos <= p && p < s.endPos)
                            covering.push_back(&clip);
                    }
                    double m = 0;
                    for (const Clip* clip : covering) {
                        const auto& s = clip->selection->state();
                        const int64_t length = s.samples;
                        const int64_t frame = (((p - s.startPos - s.startOffset) % length) + length) % length;
                        float gain = 0;
                        s.envelope.fillGains(p, std::span(&gain, 1));
                        const double y = std::trunc(clip->source->value(frame, c, channels) * 0.5 * (1.0 + gain));
                        m = std::trunc(y * (1.0 / covering.size()) + m);
                    }
                    out += static_cast<int64_t>(std::trunc(m * weight));
                }
                mix.push_back(static_cast<int16_t>(std::clamp<int64_t>(out, -32768, 32767)));
            }
        }
        return mix;
    }

    // Reads the mix from the control's position in reads of `amount` until
    // `total` positions or MaxPos.
    std::vector<int16_t> readMix(LONG amount, int64_t total, int channels)
    {
        std::vector<int16_t> mix;
        while (static_cast<int64_t>(mix.size()) < total * channels) {
            const auto wanted = static_cast<LONG>(std::min<int64_t>(amount, total - mix.size() / channels));
            SAFEARRAY* array = nullptr;
            EXPECT_EQ(control->ReadAudio(wanted, &array), S_OK);
            if (!array)
                break;
            VARTYPE vt = VT_EMPTY;
            SafeArrayGetVartype(array, &vt);
            EXPECT_EQ(vt, VT_I2);
            const ULONG values = array->rgsabound[0].cElements;
            EXPECT_EQ(values % channels, 0u);
            EXPECT_LE(values, static_cast<ULONG>(wanted * channels));
            void* data = nullptr;
            SafeArrayAccessData(array, &data);
            const auto* samples = static_cast<const int16_t*>(data);
            mix.insert(mix.end(), samples, samples + values);
            SafeArrayUnaccessData(array);
            SafeArrayDestroy(array);
        }
        return mix;
    }

    ScratchDir dir;
    std::vector<std::unique_ptr<Source>> sources;
    std::vector<Clip> clips;
};

TEST_F(MixdownTest, TwoLinesAtTheDefaultEnvelopeAverageHalfLevels)
{
    const Source& a = makeSource("a.wav", 3000, 2, 1);
    const Source& b = makeSource("b.wav", 3000, 2, 2);
    addClip(newLine().get(), a, 100, 3100);
    addClip(newLine().get(), b, 0, 3000);
    ASSERT_EQ(control->BeginReading(2), S_OK);
    const auto mix = readMix(4096, 4000, 2);
    ASSERT_EQ(mix.size(), 4000u * 2);
    EXPECT_EQ(mix, expectedMix(0, 4000, 2));
    // Spot check of the formula: t(t(x1 × 0.5) × 0.5) + t(t(x2 × 0.5) × 0.5).
    const auto t = [](double v) { return std::trunc(v); };
    const int x1 = a.samples[2 * 400], x2 = b.samples[2 * 500];
    EXPECT_EQ(mix[2 * 500], t(t(x1 * 0.5) * 0.5) + t(t(x2 * 0.5) * 0.5));
}

TEST_F(MixdownTest, LoopedClipsRepeatTheirSourceWhateverTheReadSize)
{
    // 2.5 iterations with StartOffset 0, and a clip with a lead-in of the
    // source's last 300 frames, on two lines.
    const Source& a = makeSource("a.wav", 1000, 2, 3);
    const Source& b = makeSource("b.wav", 700, 2, 4);
    addClip(newLine().get(), a, 500, 3000);
    addClip(newLine().get(), b, 200, 2900, 300);
    const auto expected = expectedMix(0, 3500, 2);
    for (LONG amount : {4096, 1000, 777, 1}) {
        SCOPED_TRACE(amount);
        ASSERT_EQ(control->BeginReading(2), S_OK);
        EXPECT_EQ(readMix(amount, 3500, 2), expected);
    }
    // A read across StartPos + Samples is split there.
    ASSERT_EQ(control->Seek(1400), S_OK);
    SAFEARRAY* array = nullptr;
    ASSERT_EQ(control->ReadAudio(200, &array), S_OK);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->rgsabound[0].cElements, 400u);
    SafeArrayDestroy(array);
}

TEST_F(MixdownTest, SeekStartsTheNextReadAnywhereAndMaxPosEndsTheMix)
{
    const Source& a = makeSource("a.wav", 1234, 2, 5);
    addClip(newLine().get(), a, 0, kMaxPos, 100);
    ASSERT_EQ(control->BeginReading(2), S_OK);
    for (LONG position : {0, 1133, 1134, 5000, kMaxPos - 10}) {
        SCOPED_TRACE(position);
        ASSERT_EQ(control->Seek(position), S_OK);
        const int64_t frames = std::min<int64_t>(3000, kMaxPos - position);
        EXPECT_EQ(readMix(3000, 3000, 2), expectedMix(position, position + frames, 2));
    }
    // At MaxPos, and for an amount of 0: S_OK and no array.
    SAFEARRAY* array = reinterpret_cast<SAFEARRAY*>(0x1);
    EXPECT_EQ(control->ReadAudio(100, &array), S_OK);
    EXPECT_EQ(array, nullptr);
    ASSERT_EQ(control->Seek(0), S_OK);
    EXPECT_EQ(control->ReadAudio(0, &array), S_OK);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(control->ReadAudio(-5, &array), S_OK);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(control->ReadAudio(10, nullptr), E_POINTER);
}

TEST_F(MixdownTest, OnlyCheckedEnabledLinesPlayAndCountInTheWeight)
{
    const Source& a = makeSource("a.wav", 2000, 2, 6);
    const Source& b = makeSource("b.wav", 2000, 2, 7);
    const Source& c = makeSource("c.wav", 2000, 2, 8);
    const Source& d = makeSource("d.wav", 2000, 2, 9);
    addClip(newLine().get(), a, 0, 2000);
    ComPtr<IATimeLine> unchecked = newLine();
    addClip(unchecked.get(), b, 0, 2000);
    ASSERT_EQ(unchecked->put_Checked(VARIANT_FALSE), S_OK);
    ComPtr<IATimeLine> disabled = newLine();
    addClip(disabled.get(), c, 0, 2000);
    ASSERT_EQ(disabled->put_Enabled(VARIANT_FALSE), S_OK);
    // Its clip lies after the chunk read, yet the line counts in W.
    addClip(newLine().get(), d, 5000, 7000);
    ASSERT_EQ(control->BeginReading(2), S_OK);
    const auto mix = readMix(2000, 2000, 2);
    EXPECT_EQ(mix, expectedMix(0, 2000, 2));
    EXPECT_EQ(mix[0], std::trunc(std::trunc(a.samples[0] * 0.5) * 0.5));
}

TEST_F(MixdownTest, ClipsOfOneLineShareTheLevelOnlyWhereTheyOverlap)
{
    const Source& a = makeSource("a.wav", 3000, 2, 10);
    const Source& b = makeSource("b.wav", 3000, 2, 11);
    const Source& c = makeSource("c.wav", 3000, 2, 12);
    ComPtr<IATimeLine> line = newLine();
    addClip(line.get(), a, 0, 1500);
    addClip(line.get(), b, 1000, 2500);  // overlaps a over 1000 .. 1500
    addClip(line.get(), c, 2500, 4000);  // abuts b: no sharing at 2500
    ASSERT_EQ(control->BeginReading(2), S_OK);
    const auto mix = readMix(700, 4500, 2);
    EXPECT_EQ(mix, expectedMix(0, 4500, 2));
    EXPECT_EQ(mix[2 * 2500], std::trunc(c.samples[0] * 0.5));
}

TEST_F(MixdownTest, EnvelopeGainsScaleEachClip)
{
    const Source& a = makeSource("a.wav", 4000, 2, 13);
    const Source& b = makeSource("b.wav", 4000, 1, 14);
    model::Selection* first = addClip(newLine().get(), a, 0, 4000);
    model::Selection* second = addClip(newLine().get(), b, 500, 4500);
    // Straight ramps and a smoothed corner (both read per position).
    first->state().envelope = envelopeWith(0, 4000, {{0, -20}, {4000, 20}}, 0);
    second->state().envelope = envelopeWith(500, 4500, {{500, 20}, {2000, -10}, {4500, 5}}, 1);
    for (SHORT channels : {SHORT{2}, SHORT{1}}) {
        SCOPED_TRACE(channels);
        ASSERT_EQ(control->BeginReading(channels), S_OK);
        EXPECT_EQ(readMix(1024, 5000, channels), expectedMix(0, 5000, channels));
    }
}

TEST_F(MixdownTest, ClipsWithoutReadyAudioAreSilentAndUnreadableSourcesToo)
{
    const Source& a = makeSource("a.wav", 2000, 2, 15);
    const Source& b = makeSource("b.wav", 2000, 2, 16);
    addClip(newLine().get(), a, 0, 2000);
    model::Selection* importing = addClip(newLine().get(), b, 0, 2000);
    importing->state().importRunning = true;
    ComPtr<IATimeLine> broken = newLine();
    model::Selection* missing = addClip(broken.get(), b, 0, 2000);
    missing->state().fileName = Utf16FromUtf8((dir / "missing.wav").string());
    // Our reader plays no file at another rate than the mix's (it would
    // play at the wrong speed); the file components' opener, which would
    // convert it, is taken away for this.
    audio::setPlaybackOpener({});
    const Source& otherRate = makeSource("c.wav", 2000, 2, 17, 44100);
    model::Selection* resampled = addClip(broken.get(), otherRate, 0, 2000);
    ASSERT_EQ(control->BeginReading(2), S_OK);
    const auto mix = readMix(4096, 2000, 2);
    ASSERT_EQ(mix.size(), 4000u);
    // The importing line does not count; the line whose file is missing does
    // (it is ready as far as the arrangement knows) and adds silence.
    for (std::size_t i = 0; i < mix.size(); i += 397)
        EXPECT_EQ(mix[i], std::trunc(std::trunc(a.samples[i] * 0.5) * 0.5)) << i;

    // Once its import is done, a new reading session plays it.
    importing->state().importRunning = false;
    missing->state().contentKind = 0;
    resampled->state().contentKind = 0;
    ASSERT_EQ(control->BeginReading(2), S_OK);
    EXPECT_EQ(readMix(4096, 2000, 2), expectedMix(0, 2000, 2));
    audio::installDecodedPlaybackOpener();
}

TEST_F(MixdownTest, SourcesOfClipsThePlaybackHasPassedAreClosed)
{
    auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    };
    const Source& a = makeSource("a.wav", 10, 2, 19);
    ComPtr<IATimeLine> line = newLine();
    for (LONG i = 0; i < 1500; ++i)
        addClip(line.get(), a, 10 * i, 10 * i + 10);
    const auto before = openFiles();
    ASSERT_EQ(control->BeginReading(2), S_OK);
    const auto mix = readMix(4096, 15000, 2);
    EXPECT_EQ(mix, expectedMix(0, 15000, 2));
    EXPECT_LE(openFiles(), before + 5);
}

TEST_F(MixdownTest, ChannelCountsOutsideOneToEightAreRefused)
{
    const Source& a = makeSource("a.wav", 100, 2, 17);
    addClip(newLine().get(), a, 0, 100);
    EXPECT_EQ(control->BeginReading(0), E_INVALIDARG);
    EXPECT_EQ(control->BeginReading(-1), E_INVALIDARG);
    EXPECT_EQ(control->BeginReading(9), E_INVALIDARG);
    EXPECT_EQ(control->EndReading(), S_OK);
    // Reading without BeginReading mixes two channels from position 0.
    EXPECT_EQ(readMix(100, 100, 2), expectedMix(0, 100, 2));
}

// An edit made while a reading session is open is heard at the next read,
// on the reader's own thread, from where the reading was: exactly what a new
// session started at that position mixes.
TEST_F(MixdownTest, EveryEditChangesTheNextReadAsANewSessionWould)
{
    struct Arrangement {
        ComPtr<IATimeLine> first, second, third;
        model::Selection *a, *b, *c;
    };
    struct Case {
        const char* name;
        std::function<void(IATimeLines*, Arrangement&)> edit;
    };
    const Case cases[] = {
        {"MaxPos", [](IATimeLines* control, Arrangement&) { control->put_MaxPos(2500); }},
        {"line unchecked", [](IATimeLines*, Arrangement& x) { x.second->put_Checked(VARIANT_FALSE); }},
        {"line disabled", [](IATimeLines*, Arrangement& x) { x.first->put_Enabled(VARIANT_FALSE); }},
        {"clip moved", [](IATimeLines*, Arrangement& x) { x.a->Move(1700); }},
        {"clip start trimmed", [](IATimeLines*, Arrangement& x) { x.b->put_StartPos(1900); }},
        {"clip end trimmed", [](IATimeLines*, Arrangement& x) { x.c->put_EndPos(2600); }},
        {"clip removed", [](IATimeLines*, Arrangement& x) { x.second->DeleteSelection(1); }},
        {"line removed", [](IATimeLines* control, Arrangement&) { control->Delete(0); }},
        {"envelope type", [](IATimeLines* control, Arrangement&) { control->put_EnvelopeType(1); }},
    };
    const Source& sa = makeSource("a.wav", 1500, 2, 21);
    const Source& sb = makeSource("b.wav", 900, 2, 22);
    const Source& sc = makeSource("c.wav", 2500, 2, 23);
    const Source& sd = makeSource("d.wav", 4000, 2, 24);
    constexpr LONG kFrom = 1000, kFrames = 3000;
    auto readOnAnotherThread = [&] {
        std::vector<int16_t> mix;
        std::thread([&] { mix = readMix(1024, kFrames, 2); }).join();
        return mix;
    };
    auto check = [&](const std::function<void(Arrangement&)>& edit) {
        ASSERT_EQ(control->DeleteAll(), S_OK);
        clips.clear();
        ASSERT_EQ(control->put_MaxPos(kMaxPos), S_OK);
        ASSERT_EQ(control->put_EnvelopeType(0), S_OK);
        Arrangement x;
        x.first = newLine();
        x.second = newLine();
        x.third = newLine();
        x.a = addClip(x.first.get(), sa, 0, 3000);
        x.b = addClip(x.second.get(), sb, 500, 4000, 200);
        x.c = addClip(x.second.get(), sc, 1500, 5000);
        x.a->state().envelope = envelopeWith(0, 3000, {{0, -10}, {1500, 15}, {3000, 0}});
        x.a->changeNotification();
        ASSERT_EQ(control->BeginReading(2), S_OK);
        ASSERT_EQ(readMix(kFrom, kFrom, 2).size(), std::size_t{kFrom} * 2);
        const auto unedited = expectedMix(kFrom, kFrom + kFrames, 2);
        edit(x);
        const auto live = readOnAnotherThread();
        ASSERT_EQ(control->BeginReading(2), S_OK);
        ASSERT_EQ(control->Seek(kFrom), S_OK);
        const auto fresh = readMix(1024, kFrames, 2);
        EXPECT_EQ(live, fresh);
        EXPECT_NE(live, unedited);  // the edit is one the mix hears
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        check([&](Arrangement& x) { test.edit(control.get(), x); });
    }
    SCOPED_TRACE("line added");
    check([&](Arrangement&) { addClip(newLine().get(), sd, 0, 4000); });
}

TEST_F(MixdownTest, AReaderThreadHearsEditsAsWholeArrangementsOnly)
{
    const Source& a = makeSource("a.wav", 1000, 2, 18);
    const Source& b = makeSource("b.wav", 1500, 2, 19);
    model::Selection* clip = addClip(newLine().get(), a, 0, 1000);
    ComPtr<IATimeLine> other = newLine();
    addClip(other.get(), b, 0, 1500);
    // The four arrangements the edits pass through: the clip at 0 or moved
    // to 500, the other line checked or not.
    std::vector<std::vector<int16_t>> arrangements;
    for (LONG start : {0, 500}) {
        for (VARIANT_BOOL checked : {VARIANT_TRUE, VARIANT_FALSE}) {
            ASSERT_EQ(clip->Move(start), S_OK);
            ASSERT_EQ(other->put_Checked(checked), S_OK);
            arrangements.push_back(expectedMix(0, 1500, 2));
        }
    }
    ASSERT_EQ(control->BeginReading(2), S_OK);

    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<bool> torn{false};
    std::vector<int> heard(arrangements.size(), 0);
    std::thread reader([&] {
        std::vector<int16_t> mix;
        while (!done) {
            control->Seek(0);
            mix = readMix(700, 1500, 2);  // three reads, each of which may see a new edit
            for (int i = 0; i < 3; ++i) {
                const std::size_t from = std::size_t{700} * 2 * i;
                const std::size_t count = std::min<std::size_t>(mix.size() - from, 700 * 2);
                const auto it = std::find_if(arrangements.begin(), arrangements.end(), [&](const auto& expected) {
                    return std::equal(mix.begin() + from, mix.begin() + from + count, expected.begin() + from);
                });
                if (it == arrangements.end())
                    torn = true;
                else
                    ++heard[it - arrangements.begin()];
            }
            ++reads;
        }
    });
    // Each edit is followed by a read begun after it; the reads in between
    // may meet the next edit half-way through.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(clip->Move((i & 1) ? 500 : 0), S_OK);
        EXPECT_EQ(other->put_Checked((i & 2) ? VARIANT_FALSE : VARIANT_TRUE), S_OK);
        const int seen = reads;
        while (reads < seen + 2)
            std::this_thread::yield();
    }
    done = true;
    reader.join();
    EXPECT_FALSE(torn);
    // The reader heard every arrangement the edits made.
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](int n) { return n > 0; }), 4);
}

}  // namespace
}  // namespace nuv::test
