// The wave image of an audio selection drawn from peaks set directly on it.
#include "SelectionFixture.h"

#include "audio/PeakData.h"
#include "audio/WavFile.h"
#include "render/WaveBand.h"

#include <cmath>

namespace nuv::test {
namespace {

TEST_F(SelectionTest, PeaksSetOnASelectionBecomeItsWaveImage)
{
    auto selection = addSelection(line.get(), 10000, 90000);
    selection->put_WaveColor(0x0000FF);
    auto& s = impl(selection.get()).state();
    // Two seconds of one channel at 48 kHz: full scale in the first second,
    // silence in the second.
    auto peaks = std::make_shared<audio::PeakData>(1, 96000, 48000);
    auto values = peaks->buffer();
    for (int64_t i = 0; i < peaks->count(); ++i) {
        const bool loud = i < peaks->count() / 2;
        values[size_t(i) * 2] = loud ? -30000 : 0;
        values[size_t(i) * 2 + 1] = loud ? 30000 : 0;
    }
    peaks->setComputed(int64_t(peaks->totalValues()));
    s.wave.setPeaks(peaks);
    s.countChannels = 1;
    makeAudio(selection.get(), 96000);  // one loop over 80000 positions: a visible-part image
    const auto frame = paint();
    const render::WaveBand band = render::waveBand(0, 60, 1, 0);
    const gfx::Argb wave = 0xFFFF0000u;
    auto inkRows = [&](int x) {
        int rows = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            rows += frame.at(x, frameY(y)) == wave;
        return rows;
    };
    // Loud part (the first 48000 frames, positions 10000 ... 58000): tall
    // columns; the silent part: the centre row only.
    EXPECT_GT(inkRows(frameX(30000)), (band.bottom() - band.top()) / 2);
    EXPECT_LE(inkRows(frameX(75000)), 2);
    EXPECT_GE(inkRows(frameX(75000)), 1);
}

TEST_F(SelectionTest, ZoomedInTheWaveImageComesFromTheWorkingFilesSamples)
{
    // FullZoom lets the view shrink to a few hundred frames, and draws from
    // the samples: here 400 frames, the first half at +30000, then silence.
    control->put_FullZoom(VARIANT_TRUE);
    auto selection = addSelection(line.get(), 0, 400);
    control->SetViewRange(0, 400);
    selection->put_WaveColor(0x0000FF);
    auto& s = impl(selection.get()).state();
    s.outFileName = u"raw_samples_test.wav";
    s.countChannels = 1;
    s.frequency = 48000;
    {
        audio::WavWriter writer;
        ASSERT_TRUE(writer.create(Utf8FromUtf16(impl(selection.get()).workingFilePath()), {48000, 1}));
        std::vector<int16_t> samples(400, 0);
        std::fill(samples.begin(), samples.begin() + 200, int16_t(30000));
        ASSERT_TRUE(writer.write(samples));
        ASSERT_TRUE(writer.close());
    }
    makeAudio(selection.get(), 400);
    const auto frame = paint();
    const render::WaveBand band = render::waveBand(0, 60, 1, 0);
    const int height = band.bottom() - band.top();
    const gfx::Argb wave = 0xFFFF0000u;
    // One channel: the centre is h + 1 of the image, full scale 30000 lies
    // 30000 * (height / 2) / 36863 above it.
    const int centre = band.top() + height / 2 + 1;
    const int loud = centre - int(30000 * (height / 2.0) / 36863.0 + 0.5);
    EXPECT_EQ(frame.at(frameX(100), frameY(loud)), wave);
    EXPECT_NE(frame.at(frameX(100), frameY(centre)), wave);
    EXPECT_EQ(frame.at(frameX(300), frameY(centre)), wave);
    EXPECT_NE(frame.at(frameX(300), frameY(loud)), wave);
    std::filesystem::remove(Utf8FromUtf16(impl(selection.get()).workingFilePath()));
}

}  // namespace
}  // namespace nuv::test
