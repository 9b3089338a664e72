/*
 * Scales interleaved 16-bit samples by a gain per frame and adds them into a mix under a weight,
 * in portable and x86-64 versions. applyEnvelope, mixScaledInto and accumulateWeighted first work
 * out how much their buffers can supply, then pick a kernel by processor, channel count and, where
 * one applies, weight. The kernels take raw pointers and check no sizes themselves; they work
 * through whole vector groups and finish the leftovers with the same formula. mixScaledInto joins
 * the other two steps in one pass, or calls them in turn where no joined kernel fits. addShared is
 * a plain loop for overlapping segments.
 */
#include "audio/MixKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// Left undefined on other targets, where #if reads the name as 0 and only the portable kernels are
// built.
#define NUV_AVX2_KERNELS 1
#endif

#if defined(__GNUC__) && !defined(__clang__)
// The 32-byte vectors below never cross a function boundary that is not
// inlined, so the ABI note about them does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
// GCC 12's AVX-512 headers start some conversions from an undefined
// register and then warn about it wherever they are inlined.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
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
    // Copying through memcpy lets `at` have any sample alignment; a plain vector load would demand
    // more.
    s4 v;
    std::memcpy(&v, at, sizeof v);
    // Through 32 bits: a direct conversion is emitted one lane at a time.
    return __builtin_convertvector(__builtin_convertvector(v, i4), d4);
}

// Truncates and saturates four products (clamping first is the same as
// clamping after truncation, the bounds being whole numbers).
inline void storeSamples(int16_t* at, d4 v)
{
    const d4 lo = {kLowest, kLowest, kLowest, kLowest};
    const d4 hi = {kHighest, kHighest, kHighest, kHighest};
    // The clamp has to come before the narrowing below, which keeps only the low 16 bits: 40000
    // would otherwise wrap to -25536.
    v = v < lo ? lo : v;
    v = v > hi ? hi : v;
    const s4 s = __builtin_convertvector(__builtin_convertvector(v, i4), s4);
    std::memcpy(at, &s, sizeof s);
}

// Gain 1 leaves a sample unchanged, 0 halves it and -1 silences it. With gain 0.5 the factor is
// 0.75, so 1001 becomes 750.75 and is stored as 750.
inline double frameFactor(float gain) { return 0.5 * (1.0 + static_cast<double>(gain)); }

// Each group of four is loaded in full before it is stored to the same positions, which is what
// lets out be the same buffer as in.
void applyEnvelopeMono(const int16_t* in, const float* gains, int16_t* out, std::size_t frames)
{
    std::size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        f4 g;
        std::memcpy(&g, gains + i, sizeof g);
        const d4 factor = 0.5 * (1.0 + __builtin_convertvector(g, d4));
        storeSamples(out + i, loadSamples(in + i) * factor);
    }
    // At most three frames are left here, too few for a full vector load.
    for (; i < frames; ++i)
        out[i] = truncateToSample(in[i] * frameFactor(gains[i]));
}

void applyEnvelopeStereo(const int16_t* in, const float* gains, int16_t* out, std::size_t frames)
{
    std::size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        f4 g;
        std::memcpy(&g, gains + i, sizeof g);
        const d4 factor = 0.5 * (1.0 + __builtin_convertvector(g, d4));
        // Both samples of a frame share one gain, so each factor is doubled to line up with the
        // interleaved left and right values.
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

// Takes the weights that the AVX2 version is not given, and is the only version on other
// processors. The addition is done in 32 bits, so the sum is still exact when it is clamped.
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
        // Widening first keeps the sum from wrapping: 30000 + 10000 reaches the clamp as 40000 and
        // is stored as 32767.
        sum += __builtin_convertvector(current, i4);
        sum = sum < lo ? lo : sum;
        sum = sum > hi ? hi : sum;
        const s4 stored = __builtin_convertvector(sum, s4);
        std::memcpy(out + i, &stored, sizeof stored);
    }
    for (; i < count; ++i)
        out[i] = saturate16(int64_t{out[i]} + truncateToSample(line[i] * weight));
}


#if NUV_AVX2_KERNELS
bool haveAvx2()
{
    // The processor is queried on the first call only; initialising a local static is thread-safe,
    // so mixing threads may race to this point.
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

// Four products x × factor, truncated and saturated into four 32-bit lanes
// (within the 16-bit range).
__attribute__((target("avx2"))) inline __m128i scaledLanes(__m256d x, __m256d factor)
{
    const __m256d p = _mm256_mul_pd(x, factor);
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(p, _mm256_set1_pd(kLowest)), _mm256_set1_pd(kHighest));
    // This conversion truncates toward zero whatever rounding mode is set, matching the scalar
    // cast in truncateToSample.
    return _mm256_cvttpd_epi32(clamped);
}

__attribute__((target("avx2"))) inline __m256d halfOfOnePlus(const float* gains)
{
    // The gains are widened to double before 1 is added, as in frameFactor, so vector and leftover
    // frames get the same factor.
    const __m256d g = _mm256_cvtps_pd(_mm_loadu_ps(gains));
    return _mm256_mul_pd(_mm256_add_pd(g, _mm256_set1_pd(1.0)), _mm256_set1_pd(0.5));
}

__attribute__((target("avx2"))) void applyEnvelopeStereoAvx2(const int16_t* in, const float* gains, int16_t* out,
                                                             std::size_t frames)
{
    std::size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m256d factor = halfOfOnePlus(gains + i);
        // The control byte holds two bits per lane, lowest lane first: 0x50 is 01 01 00 00 in
        // binary, so the result takes lanes 0, 0, 1, 1.
        const __m256d first = _mm256_permute4x64_pd(factor, 0x50);   // f0 f0 f1 f1
        const __m256d second = _mm256_permute4x64_pd(factor, 0xFA);  // f2 f2 f3 f3
        const __m256i x = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i)));
        const __m128i lo = scaledLanes(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)), first);
        const __m128i hi = scaledLanes(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)), second);
        // Packing two 128-bit halves keeps the samples in order; the 256-bit pack works within
        // each half and would interleave them. The lanes are already clamped, so the pack's own
        // saturation changes nothing.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_packs_epi32(lo, hi));
    }
    for (; i < frames; ++i) {
        const double factor = frameFactor(gains[i]);
        out[2 * i] = truncateToSample(in[2 * i] * factor);
        out[2 * i + 1] = truncateToSample(in[2 * i + 1] * factor);
    }
}

__attribute__((target("avx2"))) void applyEnvelopeMonoAvx2(const int16_t* in, const float* gains, int16_t* out,
                                                           std::size_t frames)
{
    std::size_t i = 0;
    // Eight mono frames fill the same eight lanes as four stereo ones, but every lane now has its
    // own gain, hence two loads of four gains per round.
    for (; i + 8 <= frames; i += 8) {
        const __m256i x = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        const __m128i lo = scaledLanes(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)), halfOfOnePlus(gains + i));
        const __m128i hi = scaledLanes(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)), halfOfOnePlus(gains + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(lo, hi));
    }
    for (; i < frames; ++i)
        out[i] = truncateToSample(in[i] * frameFactor(gains[i]));
}

// trunc(line × weight) lies in the 16-bit range for a weight up to 1, so
// the saturating 16-bit add is exactly the saturated sum.
__attribute__((target("avx2"))) void accumulateWeightedAvx2(int16_t* out, const int16_t* line, std::size_t count,
                                                            double weight)
{
    const __m256d w = _mm256_set1_pd(weight);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i x = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i)));
        const __m128i lo = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)), w));
        const __m128i hi = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)), w));
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_adds_epi16(current, _mm_packs_epi32(lo, hi)));
    }
    for (; i < count; ++i)
        out[i] = saturate16(int64_t{out[i]} + truncateToSample(line[i] * weight));
}

// One pass of applyEnvelopeStereoAvx2 and accumulateWeightedAvx2.
__attribute__((target("avx2"))) inline __m128i weightedLanes(__m256d x, __m256d factor, __m256d weight)
{
    const __m256d p = _mm256_mul_pd(x, factor);
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(p, _mm256_set1_pd(kLowest)), _mm256_set1_pd(kHighest));
    // The scaled sample is cut to a whole number before weighting, as if it had been stored in 16
    // bits in between. With x = 3, gain 0 and weight 0.75, 1.5 becomes 1 and then 0.75 becomes 0;
    // without this step 1.125 would give 1.
    const __m256d y = _mm256_round_pd(clamped, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    return _mm256_cvttpd_epi32(_mm256_mul_pd(y, weight));
}

// Unlike the envelope kernels this one adds to out, so out must already hold the mix so far; in is
// only read.
__attribute__((target("avx2"))) void mixScaledStereoAvx2(int16_t* out, const int16_t* in, const float* gains,
                                                         std::size_t frames, double weight)
{
    const __m256d w = _mm256_set1_pd(weight);
    std::size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m256d factor = halfOfOnePlus(gains + i);
        const __m256i x = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i)));
        const __m128i lo = weightedLanes(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)),
                                         _mm256_permute4x64_pd(factor, 0x50), w);
        const __m128i hi = weightedLanes(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)),
                                         _mm256_permute4x64_pd(factor, 0xFA), w);
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 2 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_adds_epi16(current, _mm_packs_epi32(lo, hi)));
    }
    for (; i < frames; ++i) {
        const double factor = frameFactor(gains[i]);
        for (int c = 0; c < 2; ++c) {
            // Example: in 1001, gain 0.5, weight 0.5 and out 100 give y = 750, then 375, and 475
            // is stored.
            const int16_t y = truncateToSample(in[2 * i + c] * factor);
            out[2 * i + c] = saturate16(int64_t{out[2 * i + c]} + truncateToSample(y * weight));
        }
    }
}

__attribute__((target("avx2"))) void mixScaledMonoAvx2(int16_t* out, const int16_t* in, const float* gains,
                                                       std::size_t frames, double weight)
{
    const __m256d w = _mm256_set1_pd(weight);
    std::size_t i = 0;
    for (; i + 8 <= frames; i += 8) {
        const __m256i x = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        const __m128i lo = weightedLanes(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)), halfOfOnePlus(gains + i), w);
        const __m128i hi =
            weightedLanes(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)), halfOfOnePlus(gains + i + 4), w);
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_adds_epi16(current, _mm_packs_epi32(lo, hi)));
    }
    for (; i < frames; ++i) {
        const int16_t y = truncateToSample(in[i] * frameFactor(gains[i]));
        out[i] = saturate16(int64_t{out[i]} + truncateToSample(y * weight));
    }
}

bool haveAvx512()
{
    // All three features must be present, because the functions marked NUV_AVX512 may use
    // instructions from any of them.
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vl");
    return available;
}

// Setting the target per function leaves the rest of the file built for the baseline processor.
// Helpers need it too, so that they can be inlined into their callers.
#define NUV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))

NUV_AVX512 inline __m256i weightedLanes512(__m512d x, __m512d factor, __m512d weight)
{
    const __m512d p = _mm512_mul_pd(x, factor);
    const __m512d clamped = _mm512_min_pd(_mm512_max_pd(p, _mm512_set1_pd(kLowest)), _mm512_set1_pd(kHighest));
    // With the scale bits left at zero this rounds to whole numbers, like the round step in
    // weightedLanes.
    const __m512d y = _mm512_roundscale_pd(clamped, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    return _mm512_cvttpd_epi32(_mm512_mul_pd(y, weight));
}

// mixScaledStereoAvx2 eight frames at a time.
NUV_AVX512 void mixScaledStereoAvx512(int16_t* out, const int16_t* in, const float* gains, std::size_t frames,
                                      double weight)
{
    const __m512d w = _mm512_set1_pd(weight);
    // The arguments run from the highest lane down, so lanes 0 to 7 take factors 0, 0, 1, 1, 2, 2,
    // 3, 3.
    const __m512i firstFour = _mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0);
    const __m512i lastFour = _mm512_set_epi64(7, 7, 6, 6, 5, 5, 4, 4);
    std::size_t i = 0;
    for (; i + 8 <= frames; i += 8) {
        const __m512d g = _mm512_cvtps_pd(_mm256_loadu_ps(gains + i));
        const __m512d factor = _mm512_mul_pd(_mm512_add_pd(g, _mm512_set1_pd(1.0)), _mm512_set1_pd(0.5));
        const __m512i x = _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * i)));
        const __m256i lo = weightedLanes512(_mm512_cvtepi32_pd(_mm512_castsi512_si256(x)),
                                            _mm512_permutexvar_pd(firstFour, factor), w);
        const __m256i hi = weightedLanes512(_mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(x, 1)),
                                            _mm512_permutexvar_pd(lastFour, factor), w);
        // This narrowing runs straight across the whole register, so the sixteen samples stay in
        // order without a further permute.
        const __m256i sum = _mm512_cvtsepi32_epi16(_mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1));
        const __m256i current = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + 2 * i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * i), _mm256_adds_epi16(current, sum));
    }
    // Up to seven frames remain. Of 23 frames, 16 are done above, 4 in the AVX2 loop and 3 in its
    // scalar tail. Processors with AVX-512 also have AVX2, so no second check is needed. Sample
    // pointers advance by 2 * i, the gain pointer by i.
    mixScaledStereoAvx2(out + 2 * i, in + 2 * i, gains + i, frames - i, weight);
}
#endif

}  // namespace

// The 64-bit parameter lets callers add two samples without overflow before the clamp.
int16_t saturate16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

int16_t truncateToSample(double value)
{
    // NaN would pass through std::clamp, since its comparisons are false, and converting it to an
    // integer is undefined.
    if (std::isnan(value))
        return 0;
    // Clamping before the cast also makes infinities and huge values convertible. The cast itself
    // drops the fraction, so -1.7 gives -1.
    return static_cast<int16_t>(std::clamp(value, kLowest, kHighest));
}

void applyEnvelope(std::span<const int16_t> in, std::span<const float> gains, int channels, std::span<int16_t> out)
{
    // The shortest buffer decides, and a partial frame at the end of in or out is dropped.
    // channels must be at least 1, as it is a divisor.
    const std::size_t frames = std::min({gains.size(), in.size() / channels, out.size() / channels});
#if NUV_AVX2_KERNELS
    if (channels <= 2 && haveAvx2()) {
        (channels == 1 ? applyEnvelopeMonoAvx2 : applyEnvelopeStereoAvx2)(in.data(), gains.data(), out.data(), frames);
        return;
    }
#endif
    if (channels == 1) {
        applyEnvelopeMono(in.data(), gains.data(), out.data(), frames);
    } else if (channels == 2) {
        applyEnvelopeStereo(in.data(), gains.data(), out.data(), frames);
    } else {
        for (std::size_t f = 0; f < frames; ++f) {
            const double factor = frameFactor(gains[f]);
            for (int c = 0; c < channels; ++c) {
                const std::size_t i = f * channels + c;
                // Channels past the second still have to be written, since out may be a different
                // buffer.
                out[i] = c < 2 ? truncateToSample(in[i] * factor) : in[i];
            }
        }
    }
}

void mixScaledInto(std::span<int16_t> out, std::span<const int16_t> in, std::span<const float> gains, int channels,
                   double weight)
{
    const std::size_t frames = std::min({gains.size(), in.size() / channels, out.size() / channels});
#if NUV_AVX2_KERNELS
    // A weight from 0 to 1 keeps the weighted sample within 16 bits, so narrowing it cannot clip
    // it before it is added to the mix.
    if (channels == 2 && haveAvx512() && weight >= 0.0 && weight <= 1.0) {
        mixScaledStereoAvx512(out.data(), in.data(), gains.data(), frames, weight);
        return;
    }
    if (channels <= 2 && haveAvx2() && weight >= 0.0 && weight <= 1.0) {
        (channels == 1 ? mixScaledMonoAvx2 : mixScaledStereoAvx2)(out.data(), in.data(), gains.data(), frames, weight);
        return;
    }
#endif
    // Elsewhere, the two passes through a small buffer.
    constexpr std::size_t kChunkValues = 4096;
    int16_t scaled[kChunkValues];
    // With 3 channels this is 1365 frames, or 4095 values, so a frame is never split between
    // chunks. channels must not exceed kChunkValues, or the step would be 0 and the loop would not
    // advance.
    const std::size_t framesPerChunk = kChunkValues / channels;
    for (std::size_t f = 0; f < frames; f += framesPerChunk) {
        const std::size_t n = std::min(framesPerChunk, frames - f);
        const auto values = n * channels;
        // Storing the scaled samples in 16 bits here gives the same intermediate truncation that
        // the one-pass kernels do in their lanes.
        applyEnvelope(in.subspan(f * channels, values), gains.subspan(f, n), channels, std::span(scaled, values));
        accumulateWeighted(out.subspan(f * channels, values), std::span<const int16_t>(scaled, values), weight);
    }
}

void addShared(std::span<int16_t> mix, std::span<const int16_t> values, std::span<const int32_t> coverage,
               int channels)
{
    const std::size_t count = std::min(mix.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Coverage is per frame while i counts interleaved values, so coverage needs an entry for
        // each frame reached. The lower bound of 1 keeps the division defined.
        const int32_t k = std::max(1, coverage[i / channels]);
        // The running sum is truncated, not the share alone. Three segments of value 100 with k =
        // 3 build up 33, 66 and 99.
        mix[i] = truncateToSample(values[i] * (1.0 / k) + mix[i]);
    }
}

void accumulateWeighted(std::span<int16_t> out, std::span<const int16_t> line, double weight)
{
    // Values of the longer span beyond this count are left as they are.
    const std::size_t count = std::min(out.size(), line.size());
#if NUV_AVX2_KERNELS
    if (haveAvx2() && weight >= 0.0 && weight <= 1.0) {
        accumulateWeightedAvx2(out.data(), line.data(), count, weight);
        return;
    }
#endif
    accumulateWeightedVector(out.data(), line.data(), count, weight);
}

}  // namespace nuv::audio
