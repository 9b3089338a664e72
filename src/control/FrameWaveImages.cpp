// The frame pipeline's wave images: what the selection drawer asks for,
// from the pipeline's wave images (one per selection): kept while its key
// matches, rebuilt otherwise from the peaks, or from the working file's
// samples where the peaks are too coarse for the zoom (more pixels than
// milliseconds).
#include "control/FramePipeline.h"

#include "control/TimelineView.h"

#include "audio/OpenSources.h"
#include "audio/WorkingFileNames.h"
#include "model/Selection.h"
#include "platform/com/ColorArgb.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>

namespace nuv::control {
namespace {

// A rebuild reads at most this many frames of samples (a few screens' worth
// at the zooms that need them); a longer range gets no image from samples.
constexpr int64_t kMaxSampleFrames = int64_t(1) << 22;

// Frames first ... first + frames of the selection's working file,
// interleaved at its channel count, read through the control's open
// sources; empty when the file cannot be read.
std::vector<int16_t> readWorkingFile(audio::OpenSources& sources, const model::Selection& selection, int64_t first,
                                     int64_t frames)
{
    const model::SelectionState& s = selection.state();
    if (frames <= 0 || frames > kMaxSampleFrames || s.countChannels < 1)
        return {};
    std::vector<int16_t> samples(size_t(frames) * size_t(s.countChannels));
    const size_t delivered = sources.read(audio::toPath(selection.workingFilePath()), s.frequency, s.countChannels,
                                          first, samples);
    samples.resize(delivered * size_t(s.countChannels));
    return samples;
}

}  // namespace

render::WaveImageView FramePipeline::waveImageOf(model::Selection& selection, const render::WaveImageRequest& request)
{
    model::SelectionState& s = selection.state();
    const std::shared_ptr<audio::PeakData> peaks = s.wave.peaks();
    render::WaveImageBuild build;
    build.width = request.width;
    build.first = request.first;
    build.last = request.last;
    // A visible part that wraps past the loop's end shows the part up to it.
    if (request.loopLength > 0 && request.last > request.loopLength && request.first < request.loopLength) {
        build.last = request.loopLength;
        build.width = int32_t(int64_t(request.width) * (build.last - build.first) / (request.last - request.first));
    }
    build.height = request.bandBottom - request.bandTop;
    // FullZoom draws from the samples; a range too long to read in a paint
    // is drawn from the peaks instead.
    build.fullZoom = build.last - build.first > kMaxSampleFrames ? SHORT(0) : m_view.fullZoom();
    build.stopping = selection.stopping();
    build.waveDirty = s.waveDirty.load();
    build.sampleDetail = m_host.waveSampleDetail();
    build.argb = com::argbFromOleColor(s.waveColor);
    build.channels = s.countChannels;
    build.peaks = peaks.get();
    build.readSamples = [this, &selection](int64_t first, int64_t frames) {
        return readWorkingFile(m_waveSources, selection, first, frames);
    };
    const gfx::Surface* image = m_waveImageCache.build(&selection, selection.lifetime(), build);
    if (!image || image->width() <= 0 || image->height() <= 0)
        return {};
    return {image->data(), image->width(), image->height(), image->stride()};
}

}  // namespace nuv::control
