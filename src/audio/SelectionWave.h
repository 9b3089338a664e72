// What a selection keeps for its waveform: the peaks its import computes
// (published from the import thread) and the wave image painting builds
// from them (UI thread).
#pragma once

#include "audio/PeakData.h"
#include "audio/WaveImageCache.h"

#include <memory>
#include <mutex>

namespace nuv::audio {

class SelectionWave {
public:
    // Any thread.
    std::shared_ptr<PeakData> peaks() const
    {
        const std::lock_guard lock(m_mutex);
        return m_peaks;
    }
    // The import replaces the peaks (null discards them).
    void setPeaks(std::shared_ptr<PeakData> peaks)
    {
        const std::lock_guard lock(m_mutex);
        m_peaks = std::move(peaks);
    }

    // UI thread.
    WaveImageCache& image() { return m_image; }
    const WaveImageCache& image() const { return m_image; }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<PeakData> m_peaks;
    WaveImageCache m_image;
};

}  // namespace nuv::audio
