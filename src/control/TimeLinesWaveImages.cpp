// The wave images the selection drawer asks for, from each selection's wave
// image cache: kept while its key matches, rebuilt from the peaks otherwise.
#include "control/TimeLines.h"

#include "model/Selection.h"
#include "platform/com/ColorArgb.h"

#include <algorithm>

namespace nuv::control {

render::WaveImageView TimeLines::waveImageOf(model::Selection& selection, const render::WaveImageRequest& request)
{
    model::SelectionState& s = selection.state();
    const std::shared_ptr<audio::PeakData> peaks = s.wave.peaks();
    audio::WaveImageRequest build;
    build.width = request.width;
    build.first = request.first;
    build.last = request.last;
    // A visible part that wraps past the loop's end shows the part up to it.
    if (request.loopLength > 0 && request.last > request.loopLength && request.first < request.loopLength) {
        build.last = request.loopLength;
        build.width = int32_t(int64_t(request.width) * (build.last - build.first) / (request.last - request.first));
    }
    build.height = request.bandBottom - request.bandTop;
    build.fullZoom = m_state.fullZoom;
    build.stopping = selection.stopping();
    build.waveDirty = s.waveDirty.load();
    build.argb = com::argbFromOleColor(s.waveColor);
    build.channels = s.countChannels;
    build.peaks = peaks.get();
    const audio::ArgbImage* image = s.wave.image().build(build);
    if (!image || image->width <= 0 || image->height <= 0)
        return {};
    return {image->pixels.data(), image->width, image->height, image->stride};
}

}  // namespace nuv::control
