#include "audio/PeakScan.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define NUV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define NUV_VECTOR_CLONES
#endif

namespace nuv::audio {

namespace {

using s16 = int16_t __attribute__((vector_size(32)));  // 16 samples
constexpr std::size_t kLanes = 16;

// Minimum and maximum over `count` samples where channel c of every frame
// sits in lane c mod lanesPerFrame: with one channel all lanes hold
// channel 0, with two the even lanes hold channel 0 and the odd ones
// channel 1.  pairs as for scanMinMax.
NUV_VECTOR_CLONES
void scanInterleaved(const int16_t* samples, std::size_t count, int channels, int16_t* pairs)
{
    std::size_t i = 0;
    if (count >= kLanes) {
        s16 lo, hi;
        std::memcpy(&lo, samples, sizeof lo);
        hi = lo;
        for (i = kLanes; i + kLanes <= count; i += kLanes) {
            s16 v;
            std::memcpy(&v, samples + i, sizeof v);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            int16_t* pair = pairs + 2 * (lane % channels);
            pair[0] = std::min(pair[0], lo[lane]);
            pair[1] = std::max(pair[1], hi[lane]);
        }
    }
    // The tail starts on a frame boundary: kLanes is a multiple of both counts.
    for (; i < count; ++i) {
        int16_t* pair = pairs + 2 * (i % channels);
        pair[0] = std::min(pair[0], samples[i]);
        pair[1] = std::max(pair[1], samples[i]);
    }
}

}  // namespace

void scanMinMax(const int16_t* samples, std::size_t frames, int channels, int16_t* pairs)
{
    if (channels == 1 || channels == 2) {
        scanInterleaved(samples, frames * channels, channels, pairs);
        return;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        const int16_t* frame = samples + f * channels;
        for (int c = 0; c < 2; ++c) {
            pairs[2 * c] = std::min(pairs[2 * c], frame[c]);
            pairs[2 * c + 1] = std::max(pairs[2 * c + 1], frame[c]);
        }
    }
}

}  // namespace nuv::audio
