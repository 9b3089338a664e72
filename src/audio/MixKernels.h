// The arithmetic of the mixdown, on interleaved 16-bit samples.  Every
// product is taken in double precision and truncated toward zero; every
// store into 16 bits saturates (a sum past the 16-bit range stays at its
// end instead of wrapping to the other sign).  For results inside the
// range that is exactly the plain truncated arithmetic.
//
// The two hot kernels are written with explicit vectors; on x86-64 with
// AVX2 (checked once at run time) they use its intrinsics.
#pragma once

#include <cstdint>
#include <span>

namespace nuv::audio {

int16_t saturate16(int64_t value);
// Truncates toward zero, then saturates; NaN gives 0.
int16_t truncateToSample(double value);

// out = trunc(x × 0.5 × (1 + gain)) for the first two channels of every
// frame; further channels are copied unscaled.  gains holds one value per
// frame; in, out hold frames × channels values (out may be in).
void applyEnvelope(std::span<const int16_t> in, std::span<const float> gains, int channels,
                   std::span<int16_t> out);

// accumulateWeighted of applyEnvelope's result in one pass, for a line
// whose segment is alone in the chunk: out = out + trunc(y × weight),
// y = trunc(x × 0.5 × (1 + gain)), every store saturated.  Only the first
// `gains.size()` frames of `in` are scaled; the rest counts as silence.
void mixScaledInto(std::span<int16_t> out, std::span<const int16_t> in, std::span<const float> gains, int channels,
                   double weight);

// Where k segments of one line cover a frame, each adds its share:
// mix = trunc(x × (1 / k) + mix).  coverage holds k per frame (at least 1).
void addShared(std::span<int16_t> mix, std::span<const int16_t> values, std::span<const int32_t> coverage,
               int channels);

// out = out + trunc(line × weight), saturated: one line added into the mix
// with the line weight W.
void accumulateWeighted(std::span<int16_t> out, std::span<const int16_t> line, double weight);

}  // namespace nuv::audio
