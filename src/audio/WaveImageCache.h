// A selection's wave image: built from its peaks, or from raw samples when
// the peaks are too coarse for the zoom, and kept until the range, the
// height, the width (by more than one pixel) or WaveDirty changes.
//
// UI thread only.  The raw path reads through the caller's function (the
// selection's audio component); painting code hands the finished image to
// the drawing layer.
#pragma once

#include "audio/ArgbImage.h"
#include "audio/PeakData.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nuv::audio {

// Every value that changes the image's pixels besides WaveDirty.
struct WaveImageKey {
    int64_t first = 0;
    int64_t last = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const WaveImageKey&, const WaveImageKey&) = default;
};

enum class WaveDrawingMethod { none, peakColumns, alternatingExtremes, columnMap };

struct WaveImageRequest {
    int32_t width = 0;
    int64_t first = 0;  // source frames
    int64_t last = 0;
    int32_t height = 0;  // of the wave band: bottom - top
    int16_t fullZoom = 0;  // the control's FullZoom by value: 0 and 1 use the peaks
    bool stopping = false;
    bool waveDirty = false;
    uint32_t argb = 0xFF000000;  // WaveColor, resolved; drawn opaque
    int channels = 1;            // CountChannels: the layout of raw samples
    const PeakData* peaks = nullptr;
    // Reads `frames` frames from source frame `first` (interleaved, at
    // `channels`); empty when nothing can be read.
    std::function<std::vector<int16_t>(int64_t first, int64_t frames)> readSamples;
};

class WaveImageCache {
public:
    // The image for the request: the kept one when its key still matches
    // (or no peaks exist yet), a new one otherwise; null for no image.
    const ArgbImage* build(const WaveImageRequest& request);

    const ArgbImage* image() const { return m_image ? &*m_image : nullptr; }
    const std::optional<WaveImageKey>& key() const { return m_key; }
    WaveDrawingMethod lastMethod() const { return m_method; }
    void clear();

private:
    std::optional<WaveImageKey> m_key;
    std::optional<ArgbImage> m_image;
    WaveDrawingMethod m_method = WaveDrawingMethod::none;
};

}  // namespace nuv::audio
