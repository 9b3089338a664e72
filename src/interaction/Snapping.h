// Snapping of placed edges: the targets of one gesture, collected when it
// starts, and the nearest of them to an edge within a distance in pixels.
// Pure: the positions and the mapping to columns are handed in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nuv::interaction {

class SnapTargets {
public:
    using ColumnOf = std::function<int64_t(int64_t position)>;

    // No targets: nothing snaps.
    SnapTargets() = default;
    // `positions` in any order; `gridStep` > 0 adds every multiple of it
    // (the scale's ticks); an edge snaps to a target whose column lies at
    // most `distance` pixels from its own.
    SnapTargets(std::vector<int64_t> positions, int64_t gridStep, int64_t distance, ColumnOf columnOf);

    bool empty() const { return m_positions.empty() && m_gridStep <= 0; }

    // The target nearest to `position` (in pixels, then in positions; the
    // earlier on a tie) within the distance, if any.
    std::optional<int64_t> nearest(int64_t position) const;

    // A span moved as a whole: the shift (in positions) that puts its edge
    // nearer to a target onto that target, and the target; nothing when
    // neither edge is within the distance of one.
    struct SpanSnap {
        int64_t shift = 0;
        int64_t target = 0;
    };
    std::optional<SpanSnap> nearestForSpan(int64_t start, int64_t end) const;

private:
    // Candidates around `position`: its neighbours in the list and on the grid.
    void candidates(int64_t position, int64_t out[4], int& count) const;

    std::vector<int64_t> m_positions;  // sorted, unique
    int64_t m_gridStep = 0;
    int64_t m_distance = 0;
    ColumnOf m_columnOf;
};

}  // namespace nuv::interaction
