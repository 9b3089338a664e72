// Selections on a headless control: a line of known geometry, selections
// placed by position, audio state and wave images set directly, and the
// pixel columns of positions from the control's own mapping.
#pragma once

#include "RenderFixture.h"

#include "model/Line.h"
#include "model/Selection.h"

#include <cstdlib>
#include <vector>

namespace nuv::test {

class SelectionTest : public RenderTest {
protected:
    // A 600 x 100 control, one line of 60 pixels, view 0 ... 100000.  The
    // line's rectangle on the lines surface is (0, 0) ... (598, 60): in the
    // frame at (1, 25).
    static constexpr int kOffsetX = 1;
    static constexpr int kOffsetY = 25;

    void SetUp() override
    {
        RenderTest::SetUp();
        show(600, 100);
        line = addLine();
        control->put_MaxPos(1000000);
        control->SetViewRange(0, 100000);
    }

    model::Selection& impl(IASelection* selection) { return *com::implementationOf<model::Selection>(selection); }
    model::Line& lineImpl() { return *com::implementationOf<model::Line>(line.get()); }

    // The frame x of a position on the line (x on the lines surface + 1).
    int frameX(LONG pos, bool clamp = false)
    {
        const RECT rect = lineImpl().lineRect();
        return timeLines->posToX(rect.left, rect.right, pos, clamp) + kOffsetX;
    }
    // Frame row of a row of the line rectangle.
    static int frameY(int lineRow) { return lineRow + kOffsetY; }

    // Makes the selection an audio selection of the given loop length and
    // marks its line for drawing (state written directly marks nothing).
    void makeAudio(IASelection* selection, LONG samples, LONG startOffset = 0)
    {
        auto& s = impl(selection).state();
        s.contentKind = model::ContentKind::audio;
        s.samples = samples;
        s.startOffset = startOffset;
        s.openStartPos = s.startPos + startOffset;
        impl(selection).line()->setDirty(true);
    }

    // A wave image source that answers every request with a picture of the
    // requested size: opaque waveColour in its top row and in every column
    // whose source frames (first + x * frames / width up to the next
    // column's) hold a multiple of markEvery, transparent elsewhere.
    // Requests are recorded.
    void useStripedWaves(uint32_t waveColour, int64_t markEvery)
    {
        timeLines->setWaveImageSource([this, waveColour, markEvery](model::Selection&,
                                                                     const render::WaveImageRequest& request) {
            requests.push_back(request);
            const int height = request.bandBottom - request.bandTop + 1;
            image.assign(size_t(request.width) * height, 0);
            const int64_t frames = request.last - request.first;
            for (int x = 0; x < request.width; ++x) {
                const int64_t from = request.first + x * frames / request.width;
                const int64_t to = request.first + (x + 1) * frames / request.width;
                const bool marked = (from + markEvery - 1) / markEvery * markEvery < std::max(to, from + 1);
                for (int y = 0; y < height; ++y)
                    if (y == 0 || marked)
                        image[size_t(y) * request.width + x] = waveColour;
            }
            return render::WaveImageView{image.data(), request.width, height, request.width * 4};
        });
    }

    ComPtr<IATimeLine> line;
    std::vector<render::WaveImageRequest> requests;
    std::vector<uint32_t> image;
};

}  // namespace nuv::test
