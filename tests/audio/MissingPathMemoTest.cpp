// The paths a document read found missing: remembered inside the read's
// scope only, and forgotten when the read itself creates one (a clip's
// reserved name must still be given back).
#include "AudioFiles.h"

#include "audio/MissingPathMemo.h"
#include "audio/SourceProbe.h"
#include "audio/WorkingFileNames.h"

#include <nuv/BstrUtf8.h>

#include <filesystem>

namespace nuv::test {
namespace {

TEST(MissingPathMemo, RemembersOnlyInsideAReadAndForgetsWhatTheReadCreates)
{
    ScratchDir dir;
    const std::string path = (dir / "late.wav").string();
    audio::MissingPathMemo::noteMissing(path);
    EXPECT_FALSE(audio::MissingPathMemo::knownMissing(path));  // no read: nothing kept
    {
        const audio::MissingPathMemo read;
        EXPECT_FALSE(audio::isRegularFile(path));
        EXPECT_TRUE(audio::MissingPathMemo::knownMissing(path));
        writeBytes(path, {1, 2, 3});
        EXPECT_FALSE(audio::isRegularFile(path));  // as the read first found it
        {
            const audio::MissingPathMemo inner;  // nested: the outer read's paths
            EXPECT_TRUE(audio::MissingPathMemo::knownMissing(path));
        }
        EXPECT_TRUE(audio::MissingPathMemo::knownMissing(path));
    }
    EXPECT_TRUE(audio::isRegularFile(path));

    // A clip that finds no name's peak file, then one that reserves that
    // name and cannot use its source: the reservation is taken back.
    const std::u16string folder = Utf16FromUtf8(dir.path().string());
    const audio::MissingPathMemo read;
    audio::releaseOutFileName(folder, u"song0.tlt");
    const std::u16string name = audio::chooseOutFileName(folder, u"/music/song.wav");
    ASSERT_EQ(name, u"song0.tlt");
    ASSERT_TRUE(std::filesystem::exists(dir / "song00.tlt"));
    audio::releaseOutFileName(folder, name);
    EXPECT_FALSE(std::filesystem::exists(dir / "song00.tlt"));
}

}  // namespace
}  // namespace nuv::test
