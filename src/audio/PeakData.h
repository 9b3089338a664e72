// The peaks of one source: for every millisecond of audio ("peak frame") and
// every channel the (minimum, maximum) of its samples, computed once per
// source by the import and read by the wave image at any zoom.
//
// Threads: the import thread fills the buffer and publishes how many values
// are final through computed() (release); readers on the UI thread look only
// at values below it (acquire).  Once every value is final the import thread
// builds the pyramid (buildPyramid) and publishes it the same way; the
// buffer does not change after that.
#pragma once

#include "audio/PeakPyramid.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace nuv::audio {

class PeakData {
public:
    // A pair that received no sample keeps min > max.
    static constexpr int16_t kInitialMin = 32760;
    static constexpr int16_t kInitialMax = -32760;

    // length × 200000 / (frequency × 200), truncated: one per millisecond.
    // 0 for a non-positive frequency.
    static int64_t peakCount(int64_t sourceLength, int32_t frequency);

    // count × channels pairs at their initial values, none final.
    PeakData(int channels, int64_t sourceLength, int32_t frequency);
    PeakData(const PeakData&) = delete;
    PeakData& operator=(const PeakData&) = delete;

    int channels() const { return m_channels; }
    int64_t sourceLength() const { return m_sourceLength; }
    int32_t frequency() const { return m_frequency; }
    int64_t count() const { return m_count; }
    // count × channels × 2: for each peak frame, for each channel, (min, max).
    std::span<const int16_t> buffer() const { return m_buffer; }
    std::span<int16_t> buffer() { return m_buffer; }
    std::size_t totalValues() const { return m_buffer.size(); }

    int64_t computed() const { return m_computed.load(std::memory_order_acquire); }
    void setComputed(int64_t values) { m_computed.store(values, std::memory_order_release); }
    bool complete() const { return computed() >= static_cast<int64_t>(m_buffer.size()); }
    void resetPairs();
    // The peak frames after the last one that received a sample become
    // silence (0, 0): the source ended before its length there, nothing was
    // decoded, and nothing is to be drawn.
    void silenceUnreachedTail();

    // Derives the coarser levels from the complete buffer (see PeakPyramid);
    // the buffer must not change afterwards.  Ignored while values are not
    // final.  Any thread; readers see the pyramid once it is whole.
    void buildPyramid();
    // Null until buildPyramid has run.
    const PeakPyramid* pyramid() const { return m_pyramidReady.load(std::memory_order_acquire) ? m_pyramid.get() : nullptr; }

private:
    int m_channels;
    int64_t m_sourceLength;
    int32_t m_frequency;
    int64_t m_count;
    std::vector<int16_t> m_buffer;
    std::atomic<int64_t> m_computed{0};
    std::unique_ptr<PeakPyramid> m_pyramid;
    std::atomic<bool> m_pyramidReady{false};
};

// The peaks of source frames first .. last gathered into `width` pixels:
// width × channels × 2 values (per pixel, per channel, (min, max)), or
// nothing when last <= first, width < 1, the source has fewer than two
// frames, or the range covers fewer peak frames than pixels (the caller
// then draws from the samples).  Peak frames not final yet read as 0.
// With a pyramid each pixel's run of peak frames is gathered from it, which
// gives the same values as the walk over every frame.
// `stopping`, when given, is polled now and then and ends the walk early.
std::vector<int16_t> peakRange(const PeakData& peaks, int64_t first, int64_t last, int32_t width,
                               const std::function<bool()>& stopping = {});

}  // namespace nuv::audio
