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
//
// Runs are short (one peak frame, about 48 frames), so the tail is one more
// full vector ending at the last sample (min and max do not mind samples
// seen twice), and the lanes are folded in halves, which keeps each lane's
// channel.
__attribute__((always_inline)) inline void scanInterleaved(const int16_t* samples, std::size_t count, int channels, int16_t* pairs)
{
    if (count < kLanes) {
        for (std::size_t i = 0; i < count; ++i) {
            int16_t* pair = pairs + 2 * (i % channels);
            pair[0] = std::min(pair[0], samples[i]);
            pair[1] = std::max(pair[1], samples[i]);
        }
        return;
    }
    s16 lo, hi;
    std::memcpy(&lo, samples + count - kLanes, sizeof lo);
    hi = lo;
    for (std::size_t i = 0; i + kLanes <= count; i += kLanes) {
        s16 v;
        std::memcpy(&v, samples + i, sizeof v);
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    // 16 lanes to 2: fold the upper half onto the lower three times (an even
    // shift keeps every lane's channel).
    auto fold = [&](const s16& l, const s16& h) {
        lo = l < lo ? l : lo;
        hi = h > hi ? h : hi;
    };
    fold(__builtin_shufflevector(lo, lo, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7),
         __builtin_shufflevector(hi, hi, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7));
    fold(__builtin_shufflevector(lo, lo, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11),
         __builtin_shufflevector(hi, hi, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11));
    fold(__builtin_shufflevector(lo, lo, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13),
         __builtin_shufflevector(hi, hi, 2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
    const int16_t lo1 = channels == 1 ? std::min(lo[0], lo[1]) : lo[1];
    const int16_t hi1 = channels == 1 ? std::max(hi[0], hi[1]) : hi[1];
    if (channels == 1) {
        pairs[0] = std::min(pairs[0], lo1);
        pairs[1] = std::max(pairs[1], hi1);
    } else {
        pairs[0] = std::min(pairs[0], lo[0]);
        pairs[1] = std::max(pairs[1], hi[0]);
        pairs[2] = std::min(pairs[2], lo1);
        pairs[3] = std::max(pairs[3], hi1);
    }
}

NUV_VECTOR_CLONES
void scanRuns(const int16_t* samples, int channels, const PeakRun* runs, std::size_t count)
{
    for (std::size_t r = 0; r < count; ++r) {
        scanInterleaved(samples, runs[r].frames * channels, channels, runs[r].pairs);
        samples += runs[r].frames * channels;
    }
}

void scanStrided(const int16_t* samples, int channels, const PeakRun* runs, std::size_t count)
{
    for (std::size_t r = 0; r < count; ++r) {
        int16_t* pairs = runs[r].pairs;
        for (std::size_t f = 0; f < runs[r].frames; ++f, samples += channels) {
            for (int c = 0; c < 2; ++c) {
                pairs[2 * c] = std::min(pairs[2 * c], samples[c]);
                pairs[2 * c + 1] = std::max(pairs[2 * c + 1], samples[c]);
            }
        }
    }
}

}  // namespace

void scanMinMax(const int16_t* samples, int channels, std::span<const PeakRun> runs)
{
    if (channels == 1 || channels == 2)
        scanRuns(samples, channels, runs.data(), runs.size());
    else if (channels > 2)
        scanStrided(samples, channels, runs.data(), runs.size());
}

}  // namespace nuv::audio
