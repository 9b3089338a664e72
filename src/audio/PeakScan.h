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

}  // namespace nuv::audio
