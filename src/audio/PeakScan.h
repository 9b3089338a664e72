// The inner loop of the peak computation: minimum and maximum of channels 0
// and 1 over runs of interleaved frames, one run per peak frame.  Vectorised
// explicitly (the default build leaves such reductions scalar); on x86-64
// also built for AVX2 and chosen at load time.  A whole block of runs is one
// call, so the choice costs nothing per run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace nuv::audio {

// Consecutive frames of one peak frame.
struct PeakRun {
    std::size_t frames = 0;
    int16_t* pairs = nullptr;  // (min, max) of channel 0, then of channel 1 when there are two or more
};

// Lowers each run's minima and raises its maxima with its frames; the runs
// follow each other from `samples` on.  Channels after the second are not
// looked at.
void scanMinMax(const int16_t* samples, int channels, std::span<const PeakRun> runs);

// The scan's walk over the source: frame f belongs to the current peak frame
// until f > next, when the walk moves on one peak frame (at most one per
// source frame) and next grows by step = length / count.  Carried from one
// block to the next.
struct PeakWalkState {
    int16_t* pairs = nullptr;  // the peak buffer: per peak frame, per channel, (min, max)
    int64_t pairValues = 0;    // values per peak frame: 2 × channels
    int64_t total = 0;         // values in the buffer
    double step = 0;
    double next = 0;
    int64_t lastInPair = 0;    // floor(next): the last frame of the current peak frame
    int64_t pair = 0;          // the current peak frame
    int64_t computed = 0;      // values of the peak frames the walk has left
    int64_t frame = 0;         // frames taken so far

    bool done() const { return computed >= total; }
};

// Walks `frames` interleaved frames and scans them into the peak frames they
// belong to, in one pass (stops early once every peak frame is final); the
// block counts as taken whole.  Same results as cutting the block into runs
// for scanMinMax.
void walkMinMax(const int16_t* samples, std::size_t frames, int channels, PeakWalkState& walk);

}  // namespace nuv::audio
