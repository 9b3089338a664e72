// Reading through NuvAudioFile2: exact samples of lossless fixtures in every
// container, tolerances for lossy ones, headerless inputs, conversion of rate
// and channels, and seeks that agree with a read from the start.
#include "audio/FileComponentFixture.h"

#include <algorithm>
#include <cstdlib>

namespace nuv::test {
namespace {

// A tolerance of 0 demands the exact sample. The 8-bit file gets 256, since one step of an 8-bit
// sample spans 256 of the 16-bit units.
struct LosslessCase {
    const char* file;
    int tolerance;  // per sample, 16-bit units
};

class LosslessFixture : public ::testing::TestWithParam<LosslessCase> {};

TEST_P(LosslessFixture, DeliversTheSawtoothAtItsOwnFormat)
{
    ComPtr<INuvAudioFile2> file = newAudioFile();
    // A headerless file says nothing about its own format, so rate, channels and bits have to be
    // set before the open.
    if (std::string(GetParam().file).ends_with(".raw"))
        ASSERT_EQ(file->SetRawFormat(NUV_RAW_PCM, kSawRate, 2, 16), S_OK);
    ASSERT_EQ(openAudio(file.get(), fixture(GetParam().file)), 0);
    SHORT channels = 0;
    LONG rate = 0, length = 0, duration = 0;
    file->get_Channels(&channels);
    file->get_Frequency(&rate);
    file->get_Length(&length);
    file->get_DurationMs(&duration);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, kSawRate);
    EXPECT_EQ(length, kSawFrames);
    // 11025 frames at 22050 Hz last half a second.
    EXPECT_EQ(duration, 500);

    const std::vector<int16_t> values = readRest(file.get(), 1000);
    // This must stop the test on a mismatch, because the loop below indexes two values for every
    // expected frame.
    ASSERT_EQ(values.size(), size_t{kSawFrames} * 2);
    // Only the largest difference is kept, so a bad decode gives one failure with its size instead
    // of one for each sample.
    int worst = 0;
    for (int64_t frame = 0; frame < kSawFrames; ++frame)
        for (int c = 0; c < 2; ++c)
            worst = std::max(worst, std::abs(values[frame * 2 + c] - sawSample(frame, c)));
    EXPECT_LE(worst, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Containers, LosslessFixture,
                         ::testing::Values(LosslessCase{"saw_s16.wav", 0}, LosslessCase{"saw_s24.wav", 0},
                                           LosslessCase{"saw_f32.wav", 0}, LosslessCase{"saw.flac", 0},
                                           LosslessCase{"saw.aiff", 0}, LosslessCase{"saw.au", 0},
                                           LosslessCase{"saw_s16le.raw", 0}, LosslessCase{"saw_u8.wav", 256}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so saw.flac becomes saw_flac.
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// One frequency for each channel, so that swapped or mixed channels show up as an error. For a
// mono file the second entry is 0 and is never read, as the loop stops at the channel count.
struct LossyCase {
    const char* file;
    LONG rate;
    SHORT channels;
    double hz[2];
    double maxError;  // RMS, full scale 1.0
};

class LossyFixture : public ::testing::TestWithParam<LossyCase> {};

TEST_P(LossyFixture, DeliversTheSineWithinTolerance)
{
    const LossyCase& c = GetParam();
    ComPtr<INuvAudioFile2> file = newFixtureReader();
    ASSERT_EQ(openAudio(file.get(), fixture(c.file)), 0);
    SHORT channels = 0;
    LONG rate = 0, length = 0;
    file->get_Channels(&channels);
    file->get_Frequency(&rate);
    file->get_Length(&length);
    EXPECT_EQ(channels, c.channels);
    EXPECT_EQ(rate, c.rate);
    // The expected length is the rate itself, that is one second of sound, give or take a
    // twentieth: 2205 frames at 44100 Hz, 400 at 8000 Hz.
    EXPECT_NEAR(length, c.rate, c.rate / 20);

    const std::vector<int16_t> values = readRest(file.get());
    // The frames really delivered are held to the same bounds as the reported length.
    EXPECT_NEAR(static_cast<double>(values.size()) / c.channels, c.rate, c.rate / 20);
    for (int ch = 0; ch < c.channels; ++ch)
        EXPECT_LT(sineError(values, c.channels, ch, c.rate, c.hz[ch], 0.5), c.maxError) << "channel " << ch;
}

INSTANTIATE_TEST_SUITE_P(Codecs, LossyFixture,
                         ::testing::Values(LossyCase{"sine.mp3", 44100, 2, {440, 660}, 0.02},
                                           LossyCase{"sine.ogg", 44100, 2, {440, 660}, 0.02},
                                           LossyCase{"sine_aac.mp4", 44100, 2, {440, 660}, 0.08},
                                           LossyCase{"mono8k.vox", 8000, 1, {440, 0}, 0.05},
                                           LossyCase{"mono8k.g721", 8000, 1, {440, 0}, 0.05},
                                           LossyCase{"mono8k.g723", 8000, 1, {440, 0}, 0.08},
                                           LossyCase{"mono8k.g726", 8000, 1, {440, 0}, 0.05}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(AudioFileConversion, ChannelsAreCopiedOrAveragedAndTheRateFollowsTheRequest)
{
    ComPtr<INuvAudioFile2> mono = newAudioFile();
    ASSERT_EQ(openAudio(mono.get(), fixture("mono8k.wav")), 0);
    const std::vector<int16_t> original = readRest(mono.get());
    // The first read has run to the end, so the file is opened again on the same object to start
    // over, this time with two output channels.
    ASSERT_EQ(openAudio(mono.get(), fixture("mono8k.wav")), 0);
    ASSERT_EQ(mono->SetOutputFormat(8000, 2), S_OK);
    const std::vector<int16_t> stereo = readRest(mono.get());
    // Checked before the loop, which reads two stereo values for each mono one.
    ASSERT_EQ(stereo.size(), original.size() * 2);
    for (size_t i = 0; i < original.size(); ++i) {
        ASSERT_EQ(stereo[2 * i], original[i]);
        ASSERT_EQ(stereo[2 * i + 1], original[i]);
    }

    ComPtr<INuvAudioFile2> saw = newAudioFile();
    ASSERT_EQ(openAudio(saw.get(), fixture("saw.flac")), 0);
    ASSERT_EQ(saw->SetOutputFormat(kSawRate, 1), S_OK);
    const std::vector<int16_t> down = readRest(saw.get());
    ASSERT_EQ(down.size(), size_t{kSawFrames});
    // The margin of 1 leaves the rounding of a half open: for 3 and 4 the mean is 3.5, and both 3
    // and 4 pass.
    for (int64_t frame = 0; frame < kSawFrames; ++frame)
        ASSERT_NEAR(down[frame], (sawSample(frame, 0) + sawSample(frame, 1)) / 2.0, 1.0) << frame;

    // 22050 -> 48000: the length scales, and the Channels/Frequency of the file stay.
    ASSERT_EQ(openAudio(saw.get(), fixture("saw.flac")), 0);
    ASSERT_EQ(saw->SetOutputFormat(48000, 2), S_OK);
    LONG length = 0, rate = 0;
    saw->get_Length(&length);
    saw->get_Frequency(&rate);
    // 11025 frames at 22050 Hz become 11025 * 48000 / 22050 = 24000 frames, while the reported
    // frequency remains that of the file.
    EXPECT_EQ(length, 24000);
    EXPECT_EQ(rate, kSawRate);
    EXPECT_EQ(readRest(saw.get()).size(), size_t{24000} * 2);
}

// Here the tolerance compares two reads of the same file, not a read with the ideal signal, so
// even lossy formats can ask for 0. The resampled cases and the AAC file are allowed a difference
// of 1.
struct SeekCase {
    const char* file;
    LONG outputRate;  // 0: the file's own
    int tolerance;
};

class SeekAgreesWithLinearRead : public ::testing::TestWithParam<SeekCase> {};

// One object serves all the offsets in turn, so each seek starts from wherever the previous read
// stopped and must not be affected by it.
TEST_P(SeekAgreesWithLinearRead, AtEveryOffset)
{
    const SeekCase& c = GetParam();
    ComPtr<INuvAudioFile2> file = newAudioFile();
    ASSERT_EQ(openAudio(file.get(), fixture(c.file)), 0);
    if (c.outputRate)
        file->SetOutputFormat(c.outputRate, 2);
    // The read from the start is the reference for all the seeks. Dividing by 2 takes the output
    // as stereo, so a file added to this suite must have two channels, even when its own format is
    // kept.
    const std::vector<int16_t> linear = readRest(file.get(), 777);
    const int64_t frames = static_cast<int64_t>(linear.size() / 2);
    ASSERT_GT(frames, 1000);

    // Forward and backward, near the start, inside, at the last frame, past the end.
    for (int64_t offset : {frames / 2, int64_t{1}, frames - 1, int64_t{4095}, int64_t{0}, frames / 3 + 17, frames + 50}) {
        LONG position = -1;
        ASSERT_EQ(file->SetReadPosition(static_cast<LONG>(offset), NUV_SEEK_FRAMES, &position), S_OK);
        const std::vector<int16_t> got = readFrames(file.get(), 600);
        // A read near the end comes up short. With 11025 frames, offset 5512 gives the full 600,
        // offset 11024 gives 1 frame or 2 values, and offset 11075 leaves -50, which is clamped to
        // 0.
        const size_t expectedValues = static_cast<size_t>(std::clamp<int64_t>(frames - offset, 0, 600)) * 2;
        ASSERT_EQ(got.size(), expectedValues) << "offset " << offset;
        int worst = 0;
        // The size check above keeps the index inside the reference; past the end there is nothing
        // to compare and the loop does not run.
        for (size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - linear[static_cast<size_t>(offset) * 2 + i]));
        EXPECT_LE(worst, c.tolerance) << "offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SeekAgreesWithLinearRead,
                         ::testing::Values(SeekCase{"saw_s16.wav", 0, 0}, SeekCase{"saw_s24.wav", 0, 0},
                                           SeekCase{"saw.flac", 0, 0}, SeekCase{"saw.aiff", 0, 0},
                                           SeekCase{"saw.flac", 48000, 1}, SeekCase{"sine.mp3", 0, 0},
                                           SeekCase{"sine.ogg", 0, 0}, SeekCase{"sine_aac.mp4", 0, 1},
                                           SeekCase{"sine.mp3", 48000, 1}),
                         [](const auto& info) {
                             // The output rate is part of the name because saw.flac and sine.mp3
                             // each appear twice and test names must be unique: saw_flac_0 and
                             // saw_flac_48000.
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name + "_" + std::to_string(info.param.outputRate);
                         });

}  // namespace
}  // namespace nuv::test
