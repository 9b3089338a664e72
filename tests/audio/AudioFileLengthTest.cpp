// The length a file reports at open is the number of frames its reads then
// deliver: encoder priming and padding are not counted.
#include "FileComponentFixture.h"

#include <algorithm>

namespace nuv::test {
namespace {

struct LengthCase {
    const char* file;
    LONG outputRate;  // 0: the file's own rate
};

class LengthAtOpen : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthAtOpen, IsWhatTheReadsDeliver)
{
    const LengthCase& c = GetParam();
    ComPtr<INuvAudioFile2> file = newAudioFile();
    file->SetVoxFormat(8000);
    file->SetG721Format(8000);
    file->SetG723Format(8000, 3);
    file->SetG726Format(8000, 4);
    ASSERT_EQ(openAudio(file.get(), fixture(c.file)), 0);
    SHORT channels = 0;
    file->get_Channels(&channels);
    ASSERT_GT(channels, 0);
    if (c.outputRate)
        file->SetOutputFormat(c.outputRate, channels);
    LONG length = 0;
    file->get_Length(&length);
    const std::vector<int16_t> values = readRest(file.get(), 1000);
    EXPECT_EQ(int64_t(length), int64_t(values.size() / size_t(channels)));
}

INSTANTIATE_TEST_SUITE_P(Formats, LengthAtOpen,
                         ::testing::Values(LengthCase{"tone1s.mp3", 0}, LengthCase{"sine.mp3", 0},
                                           LengthCase{"sine.ogg", 0}, LengthCase{"mono8k.g726", 0},
                                           LengthCase{"mono8k.g721", 0}, LengthCase{"mono8k.g723", 0},
                                           LengthCase{"mono8k.vox", 0}, LengthCase{"saw.flac", 0},
                                           LengthCase{"saw_s16.wav", 0}, LengthCase{"tone1s.mp3", 48000},
                                           LengthCase{"saw.flac", 48000}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name + "_" + std::to_string(info.param.outputRate);
                         });

// tone1s.mp3 holds one second at 44100 Hz: ffmpeg decodes it to 44100 frames
// (ffmpeg -i tone1s.mp3 -f s16le - | wc -c gives 88200 bytes of one channel).
TEST(LengthAtOpen, AnMp3IsAsLongAsItDecodes)
{
    ComPtr<INuvAudioFile2> file = newAudioFile();
    ASSERT_EQ(openAudio(file.get(), fixture("tone1s.mp3")), 0);
    LONG length = 0, durationMs = 0;
    file->get_Length(&length);
    file->get_DurationMs(&durationMs);
    EXPECT_EQ(length, 44100);
    EXPECT_EQ(durationMs, 1000);
}

}  // namespace
}  // namespace nuv::test
