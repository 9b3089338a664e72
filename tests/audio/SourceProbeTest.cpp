// The probe of a source reads headers only: it must report what the full
// open through the audio component reports (channels, rate, duration; a
// lossy file's duration within its encoder's priming and padding, which only
// decoding removes), and refuse what that open refuses.
#include "AudioFiles.h"
#include "FileComponentFixture.h"

#include "audio/SourceProbe.h"

#include <filesystem>
#include <optional>

namespace nuv::test {
namespace {

struct OpenedFacts {
    SHORT channels = 0;
    LONG frequency = 0;
    LONG durationMs = 0;
};

std::optional<OpenedFacts> openedFacts(const std::string& path, LONG voxRate = 0)
{
    ComPtr<INuvAudioFile2> file = newAudioFile();
    if (voxRate > 0)
        file->SetVoxFormat(voxRate);
    if (openAudio(file.get(), path) != 0)
        return std::nullopt;
    OpenedFacts facts;
    file->get_Channels(&facts.channels);
    file->get_Frequency(&facts.frequency);
    file->get_DurationMs(&facts.durationMs);
    return facts;
}

TEST(SourceProbe, ReportsWhatTheFullOpenReports)
{
    struct Case {
        const char* name;
        LONG durationSlackMs;  // lossy: the encoder's priming and padding
    };
    const Case cases[] = {{"saw_s16.wav", 0}, {"saw_f32.wav", 0}, {"saw_s24.wav", 0}, {"saw_u8.wav", 0},
                          {"mono8k.wav", 0},  {"saw.flac", 0},    {"saw.aiff", 0},    {"saw.au", 0},
                          {"sine.ogg", 0},    {"sine.mp3", 60},   {"tone1s.mp3", 60}, {"sine_aac.mp4", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<OpenedFacts> opened = openedFacts(fixture(c.name));
        ASSERT_TRUE(opened);
        const std::optional<audio::SourceFacts> probed = audio::probeSource(fixture(c.name), {});
        ASSERT_TRUE(probed);
        EXPECT_EQ(probed->channels, opened->channels);
        EXPECT_EQ(probed->frequency, opened->frequency);
        EXPECT_NEAR(static_cast<double>(probed->durationMs), opened->durationMs, c.durationSlackMs);
        EXPECT_GT(probed->durationMs, 0);
    }

    // A headerless input by its settings.
    audio::HeaderlessSettings vox;
    vox.voxRate = 8000;
    const std::optional<OpenedFacts> opened = openedFacts(fixture("mono8k.vox"), 8000);
    const std::optional<audio::SourceFacts> probed = audio::probeSource(fixture("mono8k.vox"), vox);
    ASSERT_TRUE(opened && probed);
    EXPECT_EQ(probed->channels, opened->channels);
    EXPECT_EQ(probed->frequency, opened->frequency);
    EXPECT_EQ(probed->durationMs, opened->durationMs);
    EXPECT_FALSE(audio::probeSource(fixture("mono8k.vox"), {}));  // no settings: nothing reads it
}

TEST(SourceProbe, RefusesWhatTheFullOpenRefuses)
{
    ScratchDir dir;
    writeBytes(dir / "notes.mp3", std::vector<unsigned char>(300, 'x'));
    writeBytes(dir / "empty.wav", {});
    writeBytes(dir / "text.flac", std::vector<unsigned char>(5000, 'f'));
    for (const std::string& path : {(dir / "notes.mp3").string(), (dir / "empty.wav").string(),
                                    (dir / "text.flac").string(), (dir / "missing.wav").string(), dir.path().string(),
                                    fixture("silent.avi")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(openedFacts(path));
        EXPECT_FALSE(audio::probeSource(path, {}));
    }
    EXPECT_TRUE(audio::isRegularFile(fixture("saw.flac")));
    EXPECT_FALSE(audio::isRegularFile(dir.path().string()));
    EXPECT_FALSE(audio::isRegularFile((dir / "missing.wav").string()));
}

}  // namespace
}  // namespace nuv::test
