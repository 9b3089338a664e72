// Sample detail in the control's frames: zoomed in to 1, 2, 4 and 5 pixels
// a frame, every frame of a clip's working file shows its value at the row
// the value gives, within the columns of its position.
#include "render/SelectionFixture.h"

#include "audio/WavFile.h"
#include "render/WaveBand.h"
#include "render/WaveDrawing.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

namespace nuv::test {
namespace {

TEST_F(SelectionTest, SampleDetailShowsEveryFrameAtItsRow)
{
    const std::vector<int16_t> pattern = {0, 14000, -22000, 30000, -30000, 6000, -6000, 20000};
    constexpr LONG kFrames = 600;
    control->put_FullZoom(VARIANT_TRUE);
    ComPtr<INuvTimeLinesEditing> editing;
    ASSERT_EQ(control->QueryInterface(IID_INuvTimeLinesEditing, editing.putVoid()), S_OK);
    ASSERT_EQ(editing->put_WaveDetail(1), S_OK);
    auto selection = addSelection(line.get(), 0, kFrames);
    selection->put_WaveColor(0x0000FF);
    auto& s = impl(selection.get()).state();
    s.outFileName = u"sample_detail_test.wav";
    s.countChannels = 1;
    s.frequency = 48000;
    std::vector<int16_t> samples(kFrames);
    for (LONG i = 0; i < kFrames; ++i)
        samples[size_t(i)] = pattern[size_t(i) % pattern.size()];
    {
        audio::WavWriter writer;
        ASSERT_TRUE(writer.create(Utf8FromUtf16(impl(selection.get()).workingFilePath()), {48000, 1}));
        ASSERT_TRUE(writer.write(samples));
        ASSERT_TRUE(writer.close());
    }
    makeAudio(selection.get(), kFrames);

    control->SetViewRange(0, 500);
    const int width = frameX(500) - frameX(0);  // the time axis' width in pixels
    const render::WaveBand band = render::waveBand(0, 60, 1, 0);
    const render::WaveLayout layout(band.bottom() - band.top(), 1);
    const gfx::Argb wave = 0xFFFF0000u;
    for (int pixelsPerFrame : {1, 2, 4, 5}) {
        SCOPED_TRACE(pixelsPerFrame);
        const LONG view = width / pixelsPerFrame;
        control->SetViewRange(0, view);
        const auto frame = paint();
        for (LONG i = 2; i + 2 < std::min(view, kFrames); ++i) {
            const int row = frameY(band.top() + layout.y(0, samples[size_t(i)]));
            bool shown = false;
            // The frame's columns; the clip's picture lies one column right of
            // the position's column (the clip's edge takes that one).
            // From 4 pixels a frame on, a dot: the 3 x 3 pixels around the sample.
            const auto dotAt = [&](int x) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (frame.at(x + dx, row + dy) != wave)
                            return false;
                return true;
            };
            for (int x = frameX(i); x <= frameX(i + 1) && !shown; ++x)
                shown = frame.at(x, row) == wave && (pixelsPerFrame < 4 || dotAt(x));
            EXPECT_TRUE(shown) << "frame " << i << " value " << samples[size_t(i)];
        }
    }
    std::filesystem::remove(Utf8FromUtf16(impl(selection.get()).workingFilePath()));
}

}  // namespace
}  // namespace nuv::test
