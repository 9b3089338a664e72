// What a selection keeps for its waveform: the peaks its import computes,
// published from the import thread.  The images drawn from them belong to
// the drawing (render::WaveImages).
#pragma once

#include "audio/PeakData.h"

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

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<PeakData> m_peaks;
};

}  // namespace nuv::audio
