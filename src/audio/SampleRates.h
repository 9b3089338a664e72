// The sample rates the library decodes, converts and plays: what a file
// declares, what a Set...Format call gives a headerless input, and what a
// reader is asked to deliver.  A declared rate outside is refused (a 1 Hz
// header would otherwise make each input frame tens of thousands of output
// frames).
#pragma once

#include <cstdint>

namespace nuv::audio {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 768000;

constexpr bool isSupportedSampleRate(int64_t rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }

}  // namespace nuv::audio
