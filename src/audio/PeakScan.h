// The inner loop of the peak computation: minimum and maximum of channels 0
// and 1 over a run of interleaved frames.  Vectorised explicitly (the
// default build leaves such reductions scalar); on x86-64 also built for
// AVX2 and chosen at load time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nuv::audio {

// pairs holds (min, max) of channel 0 and, with two or more channels,
// (min, max) of channel 1; each is lowered / raised by the run's samples.
// Channels after the second are not looked at.
void scanMinMax(const int16_t* samples, std::size_t frames, int channels, int16_t* pairs);

}  // namespace nuv::audio
