// The wave images of the selections, as the frame pipeline keeps them: one
// per selection, built from its peaks, or from raw samples when the peaks
// are too coarse for the zoom, and kept until the range, the height, the
// width (by more than one pixel) or WaveDirty changes.
//
// Keyed like the line pictures, by the selection's address, with the
// selection's lifetime token held weakly beside it: an entry whose token
// expired belongs to a selection that is gone (another one may live at the
// same address now) and is never shown; beginFrame drops such entries.
//
// UI thread only.  The raw path reads through the caller's function (the
// selection's working file).
#pragma once

#include "audio/PeakData.h"
#include "platform/gfx/Surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace nuv::render {

// Every value that changes the image's pixels besides WaveDirty.
struct WaveImageKey {
    int64_t first = 0;
    int64_t last = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool sampleDetail = false;  // the editing extension's detail mode
    friend bool operator==(const WaveImageKey&, const WaveImageKey&) = default;
};

enum class WaveDrawingMethod { none, peakColumns, alternatingExtremes, columnMap, sampleLine, sampleExtremes };

// What one selection's image is built from.
struct WaveImageBuild {
    int32_t width = 0;
    int64_t first = 0;  // source frames
    int64_t last = 0;
    int32_t height = 0;  // of the wave band: bottom - top
    int16_t fullZoom = 0;  // the control's FullZoom by value: 0 and 1 use the peaks
    bool stopping = false;
    bool waveDirty = false;
    // Zoomed in to about eight frames a column or closer, the image is drawn
    // from the samples: min/max columns, below one frame a column a line
    // through the samples (with dots from 4 pixels a frame on).
    bool sampleDetail = false;
    uint32_t argb = 0xFF000000;  // WaveColor, resolved; drawn opaque
    int channels = 1;            // CountChannels: the layout of raw samples
    const audio::PeakData* peaks = nullptr;
    // Reads `frames` frames from source frame `first` (interleaved, at
    // `channels`); empty when nothing can be read.
    std::function<std::vector<int16_t>(int64_t first, int64_t frames)> readSamples;
};

// One selection's image and the key it was built for.
class WaveImage {
public:
    // Sample detail reads the samples up to this many frames a column.
    static constexpr int64_t kMaxDetailFramesPerColumn = 8;

    // The image for the request: the kept one when its key still matches
    // (or no peaks exist yet), a new one otherwise; null for no image.
    const gfx::Surface* build(const WaveImageBuild& request);

    const gfx::Surface* image() const { return m_image.get(); }
    const std::optional<WaveImageKey>& key() const { return m_key; }
    WaveDrawingMethod lastMethod() const { return m_method; }
    void clear();

private:
    bool buildSampleDetail(const WaveImageBuild& request, uint32_t pen);

    std::optional<WaveImageKey> m_key;
    std::unique_ptr<gfx::Surface> m_image;
    WaveDrawingMethod m_method = WaveDrawingMethod::none;
};

class WaveImages {
public:
    // The image of the selection at `selection` whose lifetime token is
    // `lifetime` (see WaveImage::build).
    const gfx::Surface* build(const void* selection, const std::shared_ptr<const void>& lifetime,
                              const WaveImageBuild& request);
    // The kept image of a live selection, or null.
    const WaveImage* find(const void* selection, const std::shared_ptr<const void>& lifetime) const;
    // Drops the images of selections that are gone.
    void beginFrame();
    void clear() { m_entries.clear(); }
    size_t count() const { return m_entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const void> lifetime;
        WaveImage image;
    };
    std::unordered_map<const void*, Entry> m_entries;
};

}  // namespace nuv::render
