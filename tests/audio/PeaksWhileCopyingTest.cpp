// A converting import scans its peaks while it writes the working copy; the
// peaks and peak files must be those a scan of the finished copy gives.  The
// two scans resample apart, so this also holds the resampler to giving the
// same samples for the same input every time.
#include "audio/ImportFixture.h"
#include "audio/WorkingFileNames.h"

#include <gtest/gtest.h>

namespace nuv::test {
namespace {

struct CopyCase {
    const char* name;
    int32_t rate;
    int16_t channels;
    int64_t frames;
};

class PeaksWhileCopyingTest : public ImportTest {};

TEST_F(PeaksWhileCopyingTest, PeaksScannedWhileCopyingEqualAScanOfTheFinishedCopy)
{
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    // Up, up from mono, down, and at the played rate (no resampler).
    const CopyCase cases[] = {{"stereo44.wav", 44100, 2, 44100 * 3 + 17},
                              {"mono22.wav", 22050, 1, 22050 * 2 + 5},
                              {"stereo96.wav", 96000, 2, 96000 + 333},
                              {"same48.wav", 48000, 2, 48000 + 1}};
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> values(size_t(c.frames) * size_t(c.channels));
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = int16_t((i * 7919 + (i / 97) * 31337) % 60000 - 30000);
        writeWav(dir / c.name, c.rate, c.channels, values);

        ComPtr<IASelection> clip;
        ASSERT_EQ(line->AddSelection(clip.put()), S_OK);
        ASSERT_EQ(putFileName(clip.get(), (dir / c.name).string()), S_OK);
        waitForImport(clip.get());
        const std::u16string working = impl(clip.get()).workingFilePath();
        const auto peakFile = [&](int channel) { return audio::toPath(audio::peakFilePath(working, channel)); };
        ASSERT_TRUE(impl(clip.get()).state().wave.peaks());
        const std::shared_ptr<audio::PeakData> copied = impl(clip.get()).state().wave.peaks();
        std::vector<std::vector<unsigned char>> copiedFiles;
        for (int ch = 0; ch < c.channels; ++ch)
            copiedFiles.push_back(fileBytes(peakFile(ch)));

        // The same working copy loaded again with its peak files gone: the
        // load scans the file it reads back.
        BSTR document = nullptr;
        ASSERT_EQ(clip->get_XMLString(&document), S_OK);
        for (int ch = 0; ch < c.channels; ++ch)
            std::filesystem::remove(peakFile(ch));
        ComPtr<IASelection> again;
        ASSERT_EQ(line->AddSelection(again.put()), S_OK);
        ASSERT_EQ(again->put_XMLString(document), S_OK);
        SysFreeString(document);
        waitForImport(again.get());
        ASSERT_EQ(impl(again.get()).workingFilePath(), working);
        const std::shared_ptr<audio::PeakData> scanned = impl(again.get()).state().wave.peaks();
        ASSERT_TRUE(scanned);
        EXPECT_EQ(copied->sourceLength(), scanned->sourceLength());
        EXPECT_TRUE(std::ranges::equal(copied->buffer(), scanned->buffer()));
        for (int ch = 0; ch < c.channels; ++ch) {
            EXPECT_FALSE(copiedFiles[ch].empty());
            EXPECT_EQ(copiedFiles[ch], fileBytes(peakFile(ch))) << "peak file " << ch;
        }
    }
}

}  // namespace
}  // namespace nuv::test
