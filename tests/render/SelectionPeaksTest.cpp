// The wave image of an audio selection drawn from peaks set directly on it.
#include "SelectionFixture.h"

#include "audio/PeakData.h"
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

}  // namespace
}  // namespace nuv::test
