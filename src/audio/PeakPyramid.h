// Coarser copies of a source's peaks, so that a wave image of an hour-long
// source zoomed out reads a few pairs per pixel column instead of every
// millisecond.  Level 1 holds one (min of mins, max of maxes) pair per two
// peak frames, level 2 one per two pairs of level 1, and so on down to a
// single pair; only the channels a wave image shows (the first two) are kept.
// In all it takes at most the memory of the peaks' own shown channels.
//
// A gather over any run of peak frames gives exactly what a walk over every
// frame of the run gives: the run is cut into the aligned blocks the levels
// hold (the bottom-up walk of a segment tree), at most two per level.
//
// Built once from complete peaks and never changed after.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace nuv::audio {

class PeakPyramid {
public:
    // `buffer` is the peaks' buffer: count frames × channels × (min, max).
    PeakPyramid(std::span<const int16_t> buffer, int channels, int64_t count);

    // Folds peak frames [first, last] (inclusive, inside the count) into
    // `pairs`, the (min, max) of each shown channel, with min and max.
    void gather(int64_t first, int64_t last, int16_t* pairs) const;
    // Asks the processor for the memory a gather over the run will read: a
    // wave image gathers its columns in order and prefetches a few columns
    // ahead, so the scattered reads of the finer levels overlap.
    void prefetch(int64_t first, int64_t last) const;

    int shownChannels() const { return m_shown; }
    int levelCount() const { return static_cast<int>(m_levels.size()); }
    std::size_t memoryBytes() const;

private:
    template <int Shown>
    void gatherShown(int64_t first, int64_t last, int16_t* pairs) const;

    std::span<const int16_t> m_base;  // the peaks, level 0
    int m_channels;
    int m_shown;
    int64_t m_count;
    // m_levels[k] is level k + 1: count >> (k + 1) nodes of m_shown pairs.
    std::vector<std::vector<int16_t>> m_levels;
    // Where each level's nodes start and how many values apart they lie;
    // entry 0 is the peaks themselves.
    std::vector<const int16_t*> m_levelData;
    std::vector<std::size_t> m_levelStride;
};

}  // namespace nuv::audio
