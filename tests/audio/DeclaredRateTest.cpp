// A file's declared sample rate never makes a read take memory out of
// proportion to the file: rates outside what the decoders support are
// refused, and conversion between supported rates runs in bounded steps.
// The reads run in a child with a ceiling on its address space, so a
// regression fails instead of taking the machine's memory.
#include "audio/AudioFiles.h"
#include "audio/FileComponentFixture.h"
#include "support/ChildProcess.h"

namespace nuv::test {
namespace {

constexpr size_t kMegabyte = size_t{1} << 20;

// Opens path, asks for rate and channels and reads it to the end; the
// frames read, or -1 when it does not open.
int64_t readConverted(const std::string& path, LONG rate, SHORT channels)
{
    ComPtr<INuvAudioFile2> file = newAudioFile();
    if (openAudio(file.get(), path) != 0)
        return -1;
    if (file->SetOutputFormat(rate, channels) != S_OK)
        return -2;
    int64_t frames = 0;
    for (;;) {
        SAFEARRAY* array = nullptr;
        LONG result = 1;
        file->ReadSamples(8192, &array, &result);
        if (result != 0 || !array)
            return frames;
        frames += array->rgsabound[0].cElements / channels;
        SafeArrayDestroy(array);
    }
}

size_t ceiling(size_t extra) { return kAddressSpaceIsReserved ? 0 : extra; }

TEST(DeclaredRate, AOneHertzHeaderIsRefusedAndReadingItStaysSmall)
{
    // 20 KB of mono PCM declaring 1 Hz: at 48 kHz each frame would become 48000.
    const std::string path = fixture("hostile/rate1hz.wav");
    const ChildOutcome outcome = runInChild([&] { return readConverted(path, 48000, 2) <= 0 ? 0 : 1; },
                                            std::chrono::seconds(60), ceiling(128 * kMegabyte));
    EXPECT_TRUE(outcome.succeeded()) << "timed out " << outcome.timedOut << ", exit code " << outcome.code;

    ComPtr<INuvAudioFile2> file = newAudioFile();
    EXPECT_LT(openAudio(file.get(), path), 0);
    EXPECT_LT(openAudio(file.get(), path, NUV_OPEN_OWN_WAV), 0);
    // The same declared rate on a headerless input.
    file->SetRawFormat(NUV_RAW_PCM, 1, 1, 16);
    EXPECT_LT(openAudio(file.get(), fixture("saw_s16le.raw")), 0);
}

TEST(DeclaredRate, TheLargestSupportedRatioConvertsInBoundedMemory)
{
    // 64 channels at the lowest rate, delivered at the highest: 768 output
    // frames per input frame, 98 KB of output per input frame.
    ScratchDir dir;
    constexpr int kFrames = 2048;
    std::vector<int16_t> samples(size_t{kFrames} * 64);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    writeWav(dir / "wide.wav", 1000, 64, samples);
    const std::string path = (dir / "wide.wav").string();
    const int64_t expected = int64_t{kFrames} * 768;
    const ChildOutcome outcome = runInChild(
        [&] {
            const int64_t frames = readConverted(path, 768000, 64);
            return frames >= expected - 768 && frames <= expected + 768 ? 0 : 1;
        },
        std::chrono::seconds(120), ceiling(128 * kMegabyte));
    EXPECT_TRUE(outcome.succeeded()) << "timed out " << outcome.timedOut << ", exit code " << outcome.code;
}

}  // namespace
}  // namespace nuv::test
