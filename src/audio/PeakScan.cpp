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

void scanStridedRun(const int16_t* samples, std::size_t frames, int channels, int16_t* pairs)
{
    for (std::size_t f = 0; f < frames; ++f, samples += channels) {
        for (int c = 0; c < 2; ++c) {
            pairs[2 * c] = std::min(pairs[2 * c], samples[c]);
            pairs[2 * c + 1] = std::max(pairs[2 * c + 1], samples[c]);
        }
    }
}

void scanStrided(const int16_t* samples, int channels, const PeakRun* runs, std::size_t count)
{
    for (std::size_t r = 0; r < count; ++r) {
        scanStridedRun(samples, runs[r].frames, channels, runs[r].pairs);
        samples += runs[r].frames * channels;
    }
}

// The walk, cut into runs of one peak frame as it goes; each run is scanned
// as soon as its end is known.
template <class ScanRun>
__attribute__((always_inline)) inline void walkRuns(const int16_t* samples, std::size_t frames, int channels,
                                                    PeakWalkState& state, ScanRun scanRun)
{
    PeakWalkState walk = state;  // in registers for the loop
    std::size_t i = 0;
    while (i < frames) {
        const int64_t frame = walk.frame + static_cast<int64_t>(i);
        // For a whole frame and next >= 0, frame > next exactly when
        // frame > floor(next): the test stays in integers.
        if (frame > walk.lastInPair) {
            ++walk.pair;
            walk.computed += walk.pairValues;
            walk.next += walk.step;
            walk.lastInPair = static_cast<int64_t>(walk.next);
            if (walk.done())
                break;
        }
        // This frame and every following one up to next (inclusive) stay in
        // the current peak frame.
        std::size_t run = 1;
        if (walk.lastInPair > frame)
            run = static_cast<std::size_t>(
                std::min<int64_t>(walk.lastInPair - frame + 1, static_cast<int64_t>(frames - i)));
        scanRun(samples + i * channels, run, walk.pairs + walk.pair * walk.pairValues);
        i += run;
    }
    walk.frame += static_cast<int64_t>(frames);
    state = walk;
}

NUV_VECTOR_CLONES
void walkInterleaved(const int16_t* samples, std::size_t frames, int channels, PeakWalkState& walk)
{
    walkRuns(samples, frames, channels, walk, [channels](const int16_t* at, std::size_t run, int16_t* pairs) {
        scanInterleaved(at, run * channels, channels, pairs);
    });
}

}  // namespace

void walkMinMax(const int16_t* samples, std::size_t frames, int channels, PeakWalkState& walk)
{
    if (channels == 1 || channels == 2)
        walkInterleaved(samples, frames, channels, walk);
    else if (channels > 2)
        walkRuns(samples, frames, channels, walk, [channels](const int16_t* at, std::size_t run, int16_t* pairs) {
            scanStridedRun(at, run, channels, pairs);
        });
}

void scanMinMax(const int16_t* samples, int channels, std::span<const PeakRun> runs)
{
    if (channels == 1 || channels == 2)
        scanRuns(samples, channels, runs.data(), runs.size());
    else if (channels > 2)
        scanStrided(samples, channels, runs.data(), runs.size());
}

}  // namespace nuv::audio
