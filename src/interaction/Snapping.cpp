/*
 * Picks the snap target for an edge by comparing pixel columns, so the reach in positions varies
 * with the mapping. nearest weighs the few neighbours that candidates finds and keeps the best
 * within the distance; nearestForSpan runs it for both edges and turns the closer hit into a
 * shift.
 */
#include "interaction/Snapping.h"

#include <algorithm>

namespace nuv::interaction {

namespace {

// Rounds down where C++ division truncates toward zero: -7 by 5 gives q = -1 with remainder -2, so
// the result is -2. Otherwise the grid line "below" a negative position could lie above it.
int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t distanceBetween(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

SnapTargets::SnapTargets(std::vector<int64_t> positions, int64_t gridStep, int64_t distance, ColumnOf columnOf)
    : m_positions(std::move(positions)), m_gridStep(std::max<int64_t>(gridStep, 0)),
      m_distance(std::max<int64_t>(distance, 0)), m_columnOf(std::move(columnOf))
{
    // unique drops only adjacent repeats and lower_bound needs ascending order, so the sort comes
    // first.
    std::sort(m_positions.begin(), m_positions.end());
    m_positions.erase(std::unique(m_positions.begin(), m_positions.end()), m_positions.end());
}

void SnapTargets::candidates(int64_t position, int64_t out[4], int& count) const
{
    count = 0;
    const auto above = std::lower_bound(m_positions.begin(), m_positions.end(), position);
    if (above != m_positions.end())
        out[count++] = *above;
    if (above != m_positions.begin())
        out[count++] = *(above - 1);
    if (m_gridStep > 0) {
        const int64_t below = floorDiv(position, m_gridStep) * m_gridStep;
        out[count++] = below;
        out[count++] = below + m_gridStep;
    }
}

std::optional<int64_t> SnapTargets::nearest(int64_t position) const
{
    // The default object has no mapping, and calling an empty std::function would throw.
    if (empty() || !m_columnOf)
        return std::nullopt;
    int64_t found[4];
    int count = 0;
    candidates(position, found, count);
    const int64_t column = m_columnOf(position);
    std::optional<int64_t> best;
    int64_t bestPixels = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t pixels = distanceBetween(m_columnOf(found[i]), column);
        if (pixels > m_distance)
            continue;
        const bool better = !best || pixels < bestPixels ||
                            (pixels == bestPixels && (distanceBetween(found[i], position) < distanceBetween(*best, position) ||
                                                      (distanceBetween(found[i], position) == distanceBetween(*best, position) &&
                                                       found[i] < *best)));
        if (better) {
            best = found[i];
            bestPixels = pixels;
        }
    }
    return best;
}

std::optional<SnapTargets::SpanSnap> SnapTargets::nearestForSpan(int64_t start, int64_t end) const
{
    const std::optional<int64_t> atStart = nearest(start);
    const std::optional<int64_t> atEnd = nearest(end);
    if (!atStart && !atEnd)
        return std::nullopt;
    const auto pixelsTo = [&](int64_t target, int64_t edge) { return distanceBetween(m_columnOf(target), m_columnOf(edge)); };
    // A tie goes to the start edge. At one pixel per position, span 100 to 200 with targets 103
    // and 198 is 3 and 2 pixels off, so the end wins with shift -2.
    if (atStart && (!atEnd || pixelsTo(*atStart, start) <= pixelsTo(*atEnd, end)))
        return SpanSnap{*atStart - start, *atStart};
    return SpanSnap{*atEnd - end, *atEnd};
}

}  // namespace nuv::interaction
