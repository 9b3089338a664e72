/*
 * Builds halved levels of (min, max) pairs over a peak buffer and answers a range by folding the
 * few nodes that exactly cover it. The constructor fills the levels, then the pointer and stride
 * tables, where the buffer itself is entry 0, so gathering and prefetching index every level
 * alike. The buffer is referenced, not copied: it must outlive the pyramid.
 */
#include "audio/PeakPyramid.h"

#include <algorithm>

namespace nuv::audio {

namespace {

template <int Shown>
inline void fold(int16_t* into, const int16_t* pairs)
{
    for (int c = 0; c < Shown; ++c) {
        into[2 * c] = std::min(into[2 * c], pairs[2 * c]);
        into[2 * c + 1] = std::max(into[2 * c + 1], pairs[2 * c + 1]);
    }
}

}  // namespace

PeakPyramid::PeakPyramid(std::span<const int16_t> buffer, int channels, int64_t count)
    : m_base(buffer), m_channels(channels), m_shown(std::min(channels, 2)), m_count(count)
{
    // With no shown channel the tables stay empty, and gather and prefetch do nothing.
    if (m_shown < 1)
        return;
    const std::size_t nodeValues = 2 * static_cast<std::size_t>(m_shown);
    const std::size_t baseStride = 2 * static_cast<std::size_t>(m_channels);
    const int16_t* below = m_base.data();
    std::size_t belowStride = baseStride;
    // An odd last node gets no parent: 5 frames give levels of 2 and 1 nodes, and frame 4 is read
    // only from level 0.
    for (int64_t nodes = count / 2; nodes >= 1; nodes /= 2) {
        std::vector<int16_t> level(static_cast<std::size_t>(nodes) * nodeValues);
        for (int64_t n = 0; n < nodes; ++n) {
            int16_t* node = &level[static_cast<std::size_t>(n) * nodeValues];
            const int16_t* left = below + static_cast<std::size_t>(2 * n) * belowStride;
            std::copy(left, left + nodeValues, node);
            if (m_shown == 2)
                fold<2>(node, left + belowStride);
            else
                fold<1>(node, left + belowStride);
        }
        m_levels.push_back(std::move(level));
        // Stays valid when m_levels grows, since moving a vector keeps its heap storage.
        below = m_levels.back().data();
        belowStride = nodeValues;
    }
    m_levelData.push_back(m_base.data());
    m_levelStride.push_back(baseStride);
    for (const auto& level : m_levels) {
        m_levelData.push_back(level.data());
        m_levelStride.push_back(nodeValues);
    }
}

void PeakPyramid::gather(int64_t first, int64_t last, int16_t* pairs) const
{
    if (m_shown == 2)
        gatherShown<2>(first, last, pairs);
    else if (m_shown == 1)
        gatherShown<1>(first, last, pairs);
}

template <int Shown>
void PeakPyramid::gatherShown(int64_t first, int64_t last, int16_t* pairs) const
{
    // Folded in a local copy: the compiler cannot tell `pairs` from the
    // levels and would store and reload it at every fold.
    int16_t folded[2 * Shown];
    // Starting from the caller's values makes a gather widen `pairs`, not replace them.
    std::copy(pairs, pairs + 2 * Shown, folded);
    // [lo, hi) in the units of level k.
    int64_t lo = first;
    // For frames 3 to 9 the range is [3, 10): level 0 gives frame 3, level 1 node 4 (frames 8 and
    // 9), level 2 node 1 (frames 4 to 7).
    int64_t hi = last + 1;
    const int top = levelCount();
    for (int k = 0; lo < hi; ++k) {
        const int16_t* level = m_levelData[static_cast<std::size_t>(k)];
        const std::size_t stride = m_levelStride[static_cast<std::size_t>(k)];
        if (k == top) {
            for (int64_t n = lo; n < hi; ++n)
                fold<Shown>(folded, level + static_cast<std::size_t>(n) * stride);
            break;
        }
        // An odd end belongs to no block of the next level: take it here.
        if (lo & 1)
            fold<Shown>(folded, level + static_cast<std::size_t>(lo++) * stride);
        // If the step above emptied the range, hi equals an even lo, so no node is taken twice.
        if (hi & 1)
            fold<Shown>(folded, level + static_cast<std::size_t>(--hi) * stride);
        lo /= 2;
        hi /= 2;
    }
    std::copy(folded, folded + 2 * Shown, pairs);
}

void PeakPyramid::prefetch(int64_t first, int64_t last) const
{
    int64_t lo = first;
    int64_t hi = last + 1;
    for (std::size_t k = 0; k < m_levelData.size() && lo < hi; ++k) {
        __builtin_prefetch(m_levelData[k] + static_cast<std::size_t>(lo) * m_levelStride[k]);
        __builtin_prefetch(m_levelData[k] + static_cast<std::size_t>(hi - 1) * m_levelStride[k]);
        // Rounding lo up and hi down gives the same ranges as gatherShown, which takes odd ends
        // before halving.
        lo = (lo + 1) / 2;
        hi /= 2;
    }
}

std::size_t PeakPyramid::memoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto& level : m_levels)
        bytes += level.capacity() * sizeof(int16_t);
    return bytes;
}

}  // namespace nuv::audio
