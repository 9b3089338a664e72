#include "audio/MixKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// The 32-byte vectors below never cross a function boundary that is not
// inlined, so the ABI note about them does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
#define NUV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define NUV_VECTOR_CLONES
#endif

namespace nuv::audio {

namespace {

using d4 = double __attribute__((vector_size(32)));
using f4 = float __attribute__((vector_size(16)));
using i4 = int32_t __attribute__((vector_size(16)));
using s4 = int16_t __attribute__((vector_size(8)));

constexpr double kLowest = -32768.0;
constexpr double kHighest = 32767.0;

inline d4 loadSamples(const int16_t* at)
{
    s4 v;
    std::memcpy(&v, at, sizeof v);
    return __builtin_convertvector(v, d4);
}

// Truncates and saturates four products (clamping first is the same as
// clamping after truncation, the bounds being whole numbers).
inline void storeSamples(int16_t* at, d4 v)
{
    const d4 lo = {kLowest, kLowest, kLowest, kLowest};
    const d4 hi = {kHighest, kHighest, kHighest, kHighest};
    v = v < lo ? lo : v;
    v = v > hi ? hi : v;
    const s4 s = __builtin_convertvector(__builtin_convertvector(v, i4), s4);
    std::memcpy(at, &s, sizeof s);
}

inline double frameFactor(float gain) { return 0.5 * (1.0 + static_cast<double>(gain)); }

NUV_VECTOR_CLONES
void applyEnvelopeMono(const int16_t* in, const float* gains, int16_t* out, std::size_t frames)
{
    std::size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        f4 g;
        std::memcpy(&g, gains + i, sizeof g);
        const d4 factor = 0.5 * (1.0 + __builtin_convertvector(g, d4));
        storeSamples(out + i, loadSamples(in + i) * factor);
    }
    for (; i < frames; ++i)
        out[i] = truncateToSample(in[i] * frameFactor(gains[i]));
}

NUV_VECTOR_CLONES
void applyEnvelopeStereo(const int16_t* in, const float* gains, int16_t* out, std::size_t frames)
{
    std::size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        f4 g;
        std::memcpy(&g, gains + i, sizeof g);
        const d4 factor = 0.5 * (1.0 + __builtin_convertvector(g, d4));
        const d4 first = {factor[0], factor[0], factor[1], factor[1]};
        const d4 second = {factor[2], factor[2], factor[3], factor[3]};
        storeSamples(out + 2 * i, loadSamples(in + 2 * i) * first);
        storeSamples(out + 2 * i + 4, loadSamples(in + 2 * i + 4) * second);
    }
    for (; i < frames; ++i) {
        const double factor = frameFactor(gains[i]);
        out[2 * i] = truncateToSample(in[2 * i] * factor);
        out[2 * i + 1] = truncateToSample(in[2 * i + 1] * factor);
    }
}

NUV_VECTOR_CLONES
void accumulateWeightedVector(int16_t* out, const int16_t* line, std::size_t count, double weight)
{
    const d4 w = {weight, weight, weight, weight};
    const i4 lo = {-32768, -32768, -32768, -32768};
    const i4 hi = {32767, 32767, 32767, 32767};
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        // |line × weight| stays inside 32 bits for any weight up to 1.
        i4 sum = __builtin_convertvector(loadSamples(line + i) * w, i4);
        s4 current;
        std::memcpy(&current, out + i, sizeof current);
        sum += __builtin_convertvector(current, i4);
        sum = sum < lo ? lo : sum;
        sum = sum > hi ? hi : sum;
        const s4 stored = __builtin_convertvector(sum, s4);
        std::memcpy(out + i, &stored, sizeof stored);
    }
    for (; i < count; ++i)
        out[i] = saturate16(int64_t{out[i]} + truncateToSample(line[i] * weight));
}

}  // namespace

int16_t saturate16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

int16_t truncateToSample(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int16_t>(std::clamp(value, kLowest, kHighest));
}

void applyEnvelope(std::span<const int16_t> in, std::span<const float> gains, int channels, std::span<int16_t> out)
{
    const std::size_t frames = std::min({gains.size(), in.size() / channels, out.size() / channels});
    if (channels == 1) {
        applyEnvelopeMono(in.data(), gains.data(), out.data(), frames);
    } else if (channels == 2) {
        applyEnvelopeStereo(in.data(), gains.data(), out.data(), frames);
    } else {
        for (std::size_t f = 0; f < frames; ++f) {
            const double factor = frameFactor(gains[f]);
            for (int c = 0; c < channels; ++c) {
                const std::size_t i = f * channels + c;
                out[i] = c < 2 ? truncateToSample(in[i] * factor) : in[i];
            }
        }
    }
}

void addShared(std::span<int16_t> mix, std::span<const int16_t> values, std::span<const int32_t> coverage,
               int channels)
{
    const std::size_t count = std::min(mix.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t k = std::max(1, coverage[i / channels]);
        mix[i] = truncateToSample(values[i] * (1.0 / k) + mix[i]);
    }
}

void accumulateWeighted(std::span<int16_t> out, std::span<const int16_t> line, double weight)
{
    accumulateWeightedVector(out.data(), line.data(), std::min(out.size(), line.size()), weight);
}

}  // namespace nuv::audio
