// The open sources the wave images read through: a bounded number of files
// open, the right samples from each, and a file replaced at its name read anew.
#include "audio/AudioFiles.h"
#include "audio/OpenSources.h"

#include <gtest/gtest.h>

#include <string>

namespace nuv::test {
namespace {

int openDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// 100 frames of stereo whose every value names the file.
void writeNamed(const std::filesystem::path& path, int16_t mark)
{
    writeWav(path, 48000, 2, std::vector<int16_t>(200, mark));
}

TEST(OpenSources, AtMostTheirCapacityStayOpenAndEachReadGivesItsFilesSamples)
{
    ScratchDir dir;
    for (int i = 0; i < 100; ++i)
        writeNamed(dir / ("f" + std::to_string(i) + ".wav"), int16_t(i + 1));
    const int before = openDescriptors();
    audio::OpenSources sources(8);
    std::vector<int16_t> out(20);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(sources.read(dir / ("f" + std::to_string(i) + ".wav"), 48000, 2, 90, out), 10u);
            EXPECT_EQ(out, std::vector<int16_t>(20, int16_t(i + 1))) << i;
        }
    EXPECT_EQ(sources.openCount(), 8u);
    EXPECT_LE(openDescriptors(), before + 8);
    EXPECT_EQ(sources.read(dir / "missing.wav", 48000, 2, 0, out), 0u);
}

TEST(OpenSources, AFileReplacedAtItsNameIsOpenedAgain)
{
    ScratchDir dir;
    const auto path = dir / "working.wav";
    writeNamed(path, 5);
    audio::OpenSources sources;
    std::vector<int16_t> out(2);
    ASSERT_EQ(sources.read(path, 48000, 2, 0, out), 1u);
    EXPECT_EQ(out[0], 5);
    // A new working copy is written aside and renamed over the old one.
    writeNamed(dir / "next.wav", 9);
    std::filesystem::rename(dir / "next.wav", path);
    ASSERT_EQ(sources.read(path, 48000, 2, 0, out), 1u);
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(sources.openCount(), 1u);
}

}  // namespace
}  // namespace nuv::test
