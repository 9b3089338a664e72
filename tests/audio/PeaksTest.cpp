// Peaks: the scan against a literal per-frame walk, the peak files and what
// happens when they cannot be trusted, and PeakRange.
#include "AudioFiles.h"

#include "audio/PeakComputation.h"
#include "audio/PeakScan.h"

#include <random>

namespace nuv::test {
namespace {

using audio::PeakData;

// Frames from memory; counts the reads.
class VectorStream final : public audio::FrameStream {
public:
    // The samples are interleaved, one value per channel for each frame.
    VectorStream(int channels, int32_t frequency, std::vector<int16_t> samples)
        : m_channels(channels), m_frequency(frequency), m_samples(std::move(samples))
    {
    }
    int channels() const override { return m_channels; }
    int64_t frames() const override { return static_cast<int64_t>(m_samples.size()) / m_channels; }
    int32_t frequency() const override { return m_frequency; }
    // Returns frames, not values. The room in out is rounded down to whole frames, so 7 values of
    // stereo room take 3 frames; at the end of the samples it returns 0.
    std::size_t read(std::span<int16_t> out) override
    {
        ++reads;
        const std::size_t values = std::min(out.size() / m_channels * m_channels, m_samples.size() - m_at);
        std::copy_n(m_samples.begin() + m_at, values, out.begin());
        m_at += values;
        return values / m_channels;
    }
    // Counts calls, including one that returns 0. A count of 0 shows that the peaks came from
    // files, a higher one that the source was scanned.
    int reads = 0;

private:
    int m_channels;
    int32_t m_frequency;
    std::vector<int16_t> m_samples;
    std::size_t m_at = 0;
};

// The same seed gives the same samples within a run, so a test can build a source twice or build
// one that is sure to differ. The range covers every 16-bit value, both extremes included.
std::vector<int16_t> noise(std::size_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::vector<int16_t> samples(count);
    for (auto& s : samples)
        s = static_cast<int16_t>(value(rng));
    return samples;
}

// The scan exactly as described: one frame at a time.
std::vector<int16_t> literalPeaks(const std::vector<int16_t>& samples, int channels, int32_t frequency)
{
    const int64_t length = static_cast<int64_t>(samples.size()) / channels;
    const auto count = static_cast<int64_t>(length * 200000.0 / (frequency * 200.0));
    std::vector<int16_t> buffer(count * channels * 2);
    for (std::size_t i = 0; i < buffer.size(); i += 2) {
        buffer[i] = 32760;
        buffer[i + 1] = -32760;
    }
    const int64_t total = count * channels * 2;
    const double step = static_cast<double>(length) / count;
    double next = step;
    int64_t computed = 0, p = 0;
    for (int64_t frame = 0; frame < length; ++frame) {
        if (frame > next) {
            ++p;
            computed += channels * 2;
            next += step;
            if (computed >= total)
                break;
        }
        for (int c = 0; c < std::min(channels, 2); ++c) {
            const int16_t v = samples[frame * channels + c];
            int16_t* pair = &buffer[(p * channels + c) * 2];
            pair[0] = std::min(pair[0], v);
            pair[1] = std::max(pair[1], v);
        }
    }
    // Past the last peak frame reached (fewer frames than peak frames): silence.
    std::fill(buffer.begin() + std::min<int64_t>((p + 1) * channels * 2, total), buffer.end(), int16_t{0});
    return buffer;
}

class PeaksTest : public ::testing::Test {
protected:
    // Maps a file index to a path in the scratch folder: stem "song0" and index 1 give song01.tlt.
    // The returned function refers to the fixture and must not outlive it.
    audio::PeakFileNamer namer(const std::string& stem)
    {
        return [this, stem](int channel) { return dir / (stem + std::to_string(channel) + ".tlt"); };
    }
    ScratchDir dir;
};

TEST(PeakScan, MatchesAPlainLoopOverEveryRunLength)
{
    const auto samples = noise(3 * 400, 3);
    for (int channels : {1, 2, 3}) {
        // Runs around the vector width, one after the other.
        const std::vector<std::size_t> lengths = {1, 7, 8, 9, 16, 33, 100, 48};
        // Four values per run, room for two channels' pairs. With one channel the second pair must
        // come back unchanged, which the comparison with expected also checks.
        std::vector<int16_t> pairs(lengths.size() * 4);
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            pairs[i] = 32760;
            pairs[i + 1] = -32760;
        }
        std::vector<int16_t> expected = pairs;
        std::vector<audio::PeakRun> runs;
        std::size_t frame = 0;
        for (std::size_t r = 0; r < lengths.size(); ++r) {
            // Each run points into pairs, so that vector must not be resized once the runs are
            // built. The runs follow one another in the samples and start at uneven offsets such
            // as 1, 8, 16 and 25.
            runs.push_back({lengths[r], &pairs[4 * r]});
            for (std::size_t f = frame; f < frame + lengths[r]; ++f)
                for (int c = 0; c < std::min(channels, 2); ++c) {
                    expected[4 * r + 2 * c] = std::min(expected[4 * r + 2 * c], samples[f * channels + c]);
                    expected[4 * r + 2 * c + 1] = std::max(expected[4 * r + 2 * c + 1], samples[f * channels + c]);
                }
            frame += lengths[r];
        }
        audio::scanMinMax(samples.data(), channels, runs);
        EXPECT_EQ(pairs, expected) << channels << " channels";
    }
}

TEST_F(PeaksTest, ScanAgreesWithTheFrameByFrameWalk)
{
    struct Case {
        int channels;
        int32_t frequency;
        std::size_t frames;
    };
    // The cases mix whole and fractional steps: 110250 frames at 44100 Hz make 2500 peak frames of
    // 44.1 source frames each. In the last, 700 frames meet 1400 peak frames, so the second half
    // keeps its starting pairs.
    const Case cases[] = {
        {1, 48000, 48000 * 2 + 17}, {2, 44100, 110250}, {2, 8000, 70001}, {3, 22050, 30000},
        {1, 500, 700},  // fewer frames than peak frames: one step per frame
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.frequency << " Hz");
        const auto samples = noise(c.frames * c.channels, seed++);
        VectorStream stream(c.channels, c.frequency, samples);
        std::atomic<int32_t> percent{-1};
        // The seed has already moved on, so each case gets its own stem. With a shared one, peak
        // files left by an earlier case could be considered in place of a scan.
        const auto peaks = audio::computePeaks(stream, namer("scan" + std::to_string(seed)), {.percent = &percent});
        ASSERT_TRUE(peaks);
        EXPECT_EQ(peaks->count(), PeakData::peakCount(c.frames, c.frequency));
        const auto expected = literalPeaks(samples, c.channels, c.frequency);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), peaks->buffer().begin(), peaks->buffer().end()));
        EXPECT_TRUE(peaks->complete());
        // Progress has to be back at -1, its idle value, once the call returns.
        EXPECT_EQ(percent, -1);
    }
    EXPECT_EQ(PeakData::peakCount(110250, 44100), 2500);  // 2.5 s at 44.1 kHz
}

TEST_F(PeaksTest, PeakFilesHoldTheValuesInChannelOrderAndAreReadBack)
{
    const auto samples = noise(2 * 9600, 5);
    VectorStream stream(2, 48000, samples);
    const auto peaks = audio::computePeaks(stream, namer("song0"), {});
    ASSERT_TRUE(peaks);
    ASSERT_EQ(peaks->count(), 200);
    // Two channels: file 0 holds every minimum, file 1 every maximum.
    audio::WavFormat format;
    // 200 peak frames of two channels make 400 minimums and 400 maximums. In file 0 the minimum of
    // peak frame p, channel c, is value 2 * p + c; file 1 uses the same order for maximums.
    const auto file0 = readAll(dir / "song00.tlt", &format);
    const auto file1 = readAll(dir / "song01.tlt");
    EXPECT_EQ(format, (audio::WavFormat{48000, 1}));
    ASSERT_EQ(file0.size(), 400u);
    ASSERT_EQ(file1.size(), 400u);
    for (std::size_t i = 0; i < 400; ++i) {
        EXPECT_EQ(file0[i], peaks->buffer()[2 * i]);
        EXPECT_EQ(file1[i], peaks->buffer()[2 * i + 1]);
    }

    // A second import of the same working file reads them back without
    // scanning, and reports no progress.
    VectorStream other(2, 48000, noise(2 * 9600, 99));
    std::atomic<int32_t> percent{-1};
    std::atomic<bool> sawProgress{false};
    // Looks at the progress every 2 ms for about 100 ms while the main thread makes the call. The
    // join has to come before sawProgress is checked and before percent goes out of scope.
    std::thread watcher([&] {
        for (int i = 0; i < 50; ++i) {
            if (percent != -1)
                sawProgress = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // This source holds different noise, so a scan of it would give other peaks; equal buffers
    // show that the values came from the files.
    const auto restored = audio::computePeaks(other, namer("song0"), {.percent = &percent});
    watcher.join();
    ASSERT_TRUE(restored);
    EXPECT_EQ(other.reads, 0);
    EXPECT_FALSE(sawProgress);
    EXPECT_TRUE(std::ranges::equal(restored->buffer(), peaks->buffer()));
    EXPECT_TRUE(restored->complete());
}

TEST_F(PeaksTest, PeakFilesLongerThanOneWriteKeepTheirOrder)
{
    // 20000 peak frames of two channels: 40000 values per file, more than
    // one chunk of the writer and of the reader.
    PeakData peaks(2, 48 * 20000, 48000);
    ASSERT_EQ(peaks.count(), 20000);
    auto buffer = peaks.buffer();
    for (std::size_t i = 0; i < buffer.size(); i += 2) {
        // Minimums are zero or below and maximums zero or above, so no pair is inverted, which
        // would make the reader refuse the files. The two moduli keep the values within 16 bits
        // and repeat at different distances, so swapped or shifted chunks show up.
        buffer[i] = static_cast<int16_t>(-static_cast<int>(i % 30011));
        buffer[i + 1] = static_cast<int16_t>(i % 29989);
    }
    ASSERT_TRUE(audio::writePeakFiles(peaks, namer("long")));
    const auto file0 = readAll(dir / "long0.tlt");
    const auto file1 = readAll(dir / "long1.tlt");
    ASSERT_EQ(file0.size(), 40000u);
    ASSERT_EQ(file1.size(), 40000u);
    for (std::size_t i = 0; i < 40000; ++i) {
        ASSERT_EQ(file0[i], buffer[2 * i]) << i;
        ASSERT_EQ(file1[i], buffer[2 * i + 1]) << i;
    }

    PeakData restored(2, 48 * 20000, 48000);
    ASSERT_TRUE(audio::readPeakFiles(restored, namer("long")));
    EXPECT_TRUE(std::ranges::equal(restored.buffer(), peaks.buffer()));
    EXPECT_TRUE(restored.complete());

    // A second file one value short: nothing is trusted, nothing is final,
    // and the pairs are back at their initial values.
    writeWav(dir / "long1.tlt", 48000, 1, std::vector<int16_t>(file1.begin(), file1.end() - 1));
    PeakData refused(2, 48 * 20000, 48000);
    EXPECT_FALSE(audio::readPeakFiles(refused, namer("long")));
    EXPECT_EQ(refused.computed(), 0);
    // The first file is still whole, so its minimums may be read before the second is refused;
    // comparing with a fresh object shows that none of them stay behind.
    const PeakData initial(2, 48 * 20000, 48000);
    EXPECT_TRUE(std::ranges::equal(refused.buffer(), initial.buffer()));
}

TEST_F(PeaksTest, UntrustworthyPeakFilesAreRecomputedAndRewritten)
{
    const auto samples = noise(4800, 6);
    // With one channel, a single file holds the whole buffer, minimum and maximum in turn, so this
    // can be compared with the file as well as with the peaks.
    const auto expected = literalPeaks(samples, 1, 48000);
    using Damage = std::function<void(const std::filesystem::path&)>;
    // The 4800 samples make 100 peak frames, or 200 values. The short file keeps 100 of them after
    // its 44-byte header. The two-channel file has 200 frames, the right length, so only its
    // channel count gives it away.
    const std::vector<std::pair<const char*, Damage>> damages = {
        {"short", [](const auto& p) { std::filesystem::resize_file(p, 44 + 2 * 100); }},
        {"not a wave file", [](const auto& p) { writeBytes(p, {'j', 'u', 'n', 'k'}); }},
        {"two channels", [](const auto& p) { writeWav(p, 48000, 2, std::vector<int16_t>(400, 0)); }},
        {"a minimum above its maximum",
         [](const auto& p) {
             std::vector<int16_t> values = readAll(p);
             // Values 10 and 11 are the pair of peak frame 5. A pair of -30000 and 29000 becomes
             // -29999 and -30000: wrong by just one, with both values still in the 16-bit range.
             std::swap(values[10], values[11]);
             values[10] = static_cast<int16_t>(values[11] + 1);
             writeWav(p, 48000, 1, values);
         }},
    };
    int n = 0;
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        const std::string stem = std::string("w").append(std::to_string(n++)).append("_");
        VectorStream first(1, 48000, samples);
        ASSERT_TRUE(audio::computePeaks(first, namer(stem), {}));
        damage(dir / (stem + "0.tlt"));
        VectorStream again(1, 48000, samples);
        const auto peaks = audio::computePeaks(again, namer(stem), {});
        ASSERT_TRUE(peaks);
        EXPECT_GT(again.reads, 0);
        EXPECT_TRUE(std::ranges::equal(peaks->buffer(), expected));
        EXPECT_EQ(readAll(dir / (stem + "0.tlt")), expected);  // rewritten
    }
}

TEST_F(PeaksTest, NothingToComputeAndStoppedScans)
{
    // Shorter than a millisecond: no peak frame, nothing computed or written.
    VectorStream tiny(2, 48000, noise(2 * 40, 7));
    EXPECT_FALSE(audio::computePeaks(tiny, namer("tiny"), {}));
    VectorStream empty(2, 48000, {});
    EXPECT_FALSE(audio::computePeaks(empty, namer("empty"), {}));
    EXPECT_FALSE(std::filesystem::exists(dir / "tiny0.tlt"));

    VectorStream stopping(1, 48000, noise(48000 * 3, 8));
    // A stopped scan returns an object, not null as for a source too short to have peaks, so a
    // caller has to ask complete() before relying on it.
    const auto peaks = audio::computePeaks(stopping, namer("stop"), {.stopping = [] { return true; }});
    ASSERT_TRUE(peaks);
    EXPECT_FALSE(peaks->complete());
    EXPECT_FALSE(std::filesystem::exists(dir / "stop0.tlt"));
}

// A source that delivers fewer frames than it claims (a length that counted
// what decoding does not yield): the peaks past its end are silence, in the
// buffer and in the peak files read back, not pairs that draw full scale.
TEST_F(PeaksTest, TheTailNoReadReachedIsSilence)
{
    class ShortOfItsLength final : public audio::FrameStream {
    public:
        int channels() const override { return 2; }
        int64_t frames() const override { return 2 * 48000; }
        int32_t frequency() const override { return 48000; }
        std::size_t read(std::span<int16_t> out) override { return m_delivered.read(out); }

    private:
        VectorStream m_delivered{2, 48000, noise(2 * 48000, 11)};
    };
    for (bool readBack : {false, true}) {
        SCOPED_TRACE(readBack ? "read back" : "computed");
        ShortOfItsLength source;
        const auto peaks = audio::computePeaks(source, namer("short"), {});
        ASSERT_TRUE(peaks);
        ASSERT_TRUE(peaks->complete());
        const std::span<const int16_t> values = peaks->buffer();
        const size_t half = values.size() / 2;
        EXPECT_LT(values[0], values[1]);  // the delivered second has its noise
        for (size_t i = half + 8; i < values.size(); ++i)
            ASSERT_EQ(values[i], 0) << "value " << i << " of " << values.size();
    }
}

TEST(PeakRange, GathersPeakFramesIntoPixels)
{
    // 2 channels, 10 peak frames over 480 frames at 48 kHz.
    PeakData peaks(2, 480, 48000);
    ASSERT_EQ(peaks.count(), 10);
    auto buffer = peaks.buffer();
    for (int p = 0; p < 10; ++p) {
        buffer[p * 4 + 0] = static_cast<int16_t>(-100 * p);  // ch 0 min
        buffer[p * 4 + 1] = static_cast<int16_t>(100 * p);   // ch 0 max
        buffer[p * 4 + 2] = static_cast<int16_t>(-10 * p);   // ch 1
        buffer[p * 4 + 3] = static_cast<int16_t>(10 * p);
    }
    // The count is in values, not peak frames: 10 peak frames * 2 channels * 2 values = 40.
    peaks.setComputed(static_cast<int64_t>(peaks.totalValues()));
    // Frames 0 .. 479 are peak frames 0 .. 9; three pixels, step 3: pixel 0
    // takes 0 .. 3, pixel 1 4 .. 6, pixel 2 7 .. 9.
    const auto pixels = audio::peakRange(peaks, 0, 479, 3);
    // Each pixel gives minimum and maximum for channel 0, then channel 1. The peaks grow with p,
    // so the last peak frame of a pixel decides it: 3, 6 and 9.
    EXPECT_EQ(pixels, (std::vector<int16_t>{-300, 300, -30, 30, -600, 600, -60, 60, -900, 900, -90, 90}));

    // Peak frames that are not final yet set their pixel's pairs to 0.
    peaks.setComputed(4 * 5);  // frames 0 .. 4 final
    const auto partial = audio::peakRange(peaks, 0, 479, 3);
    // Pixel 1 covers peak frames 4 to 6. Frame 4 is final, but 5 and 6 are not, so the whole pixel
    // is 0 rather than showing part of its range.
    EXPECT_EQ(partial, (std::vector<int16_t>{-300, 300, -30, 30, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(PeakRange, GivesNothingWhereItCannotAnswer)
{
    PeakData peaks(1, 4800, 48000);
    // All 100 peak frames are marked final, so the empty results below come from the range or the
    // width, not from unfinished peaks.
    peaks.setComputed(static_cast<int64_t>(peaks.totalValues()));
    EXPECT_TRUE(audio::peakRange(peaks, 100, 100, 10).empty());  // last <= first
    EXPECT_TRUE(audio::peakRange(peaks, 0, 4799, 0).empty());    // no width
    EXPECT_TRUE(audio::peakRange(peaks, 0, 480, 20).empty());    // 9 peak frames for 20 pixels: too coarse
    // Frame 4799 lies in peak frame 99, so 99 pixels leave a step of exactly 1, the finest that is
    // still answered.
    EXPECT_EQ(audio::peakRange(peaks, 0, 4799, 99).size(), 99u * 2);
    // Positions past the source are clamped to its last peak frame.
    EXPECT_EQ(audio::peakRange(peaks, 0, 1 << 30, 50).size(), 50u * 2);

    // A one-frame source would divide by zero.
    PeakData single(1, 1, 1000);
    // One frame at 1000 Hz lasts a full millisecond, so a peak frame does exist and the empty
    // answer has another cause.
    ASSERT_EQ(single.count(), 1);
    EXPECT_TRUE(audio::peakRange(single, 0, 5, 1).empty());
}

}  // namespace
}  // namespace nuv::test

namespace nuv::test {
namespace {

// The pyramid against the walk over every peak frame: the same pixels at
// zooms from a few frames per pixel to the whole source, odd widths and
// offsets, for one, two and three channels (the third is not shown), with
// untouched pairs among the values.
TEST(PeakPyramid, GivesThePixelsOfTheWalkOverEveryFrame)
{
    std::mt19937 random(18);
    for (const int channels : {1, 2, 3}) {
        const int64_t length = 48000 * 61 + 17;  // 61 s: 61 000 peak frames, not a power of two
        PeakData walked(channels, length, 48000);
        PeakData gathered(channels, length, 48000);
        std::uniform_int_distribution<int> value(-32000, 32000);
        auto buffer = walked.buffer();
        for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
            if (random() % 50 == 0)
                continue;  // left at its initial (min > max) values
            const int a = value(random), b = value(random);
            buffer[i] = static_cast<int16_t>(std::min(a, b));
            buffer[i + 1] = static_cast<int16_t>(std::max(a, b));
        }
        std::copy(buffer.begin(), buffer.end(), gathered.buffer().begin());
        walked.setComputed(static_cast<int64_t>(walked.totalValues()));
        gathered.setComputed(static_cast<int64_t>(gathered.totalValues()));
        gathered.buildPyramid();
        ASSERT_NE(gathered.pyramid(), nullptr);
        ASSERT_EQ(walked.pyramid(), nullptr);
        EXPECT_LE(gathered.pyramid()->memoryBytes(), gathered.totalValues() * sizeof(int16_t));

        struct Zoom {
            int64_t first, last;
            int32_t width;
        };
        const Zoom zooms[] = {{0, length - 1, 1920}, {0, length - 1, 1},     {0, length - 1, 30001},
                              {12345, 12345 + 48 * 1999, 1999}, {777, 48000 * 30 + 3, 641},
                              {48000 * 7 + 5, 48000 * 59 - 11, 1023}, {1, length + 5000, 333},
                              {48 * 4097, 48 * 8193, 4095}, {0, 48 * 3000, 1500}};
        for (const Zoom& zoom : zooms) {
            SCOPED_TRACE(::testing::Message() << channels << " channels, " << zoom.first << " .. " << zoom.last
                                              << " in " << zoom.width);
            const auto expected = audio::peakRange(walked, zoom.first, zoom.last, zoom.width);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(audio::peakRange(gathered, zoom.first, zoom.last, zoom.width), expected);
        }
    }
}

// Peaks read back from their files and peaks just computed both come with
// their pyramid.
TEST_F(PeaksTest, PyramidIsBuiltAfterComputingAndAfterReadingBack)
{
    std::vector<int16_t> samples(2 * 48000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
    for (const bool readBack : {false, true}) {
        SCOPED_TRACE(readBack ? "read back" : "computed");
        VectorStream source(2, 48000, samples);
        const auto peaks = audio::computePeaks(source, namer("pyramid"), {});
        ASSERT_TRUE(peaks && peaks->complete());
        EXPECT_NE(peaks->pyramid(), nullptr);
    }
}

}  // namespace
}  // namespace nuv::test
