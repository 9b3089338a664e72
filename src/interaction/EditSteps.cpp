/*
 * Works out drag results from plain numbers, keeping no state and touching no control. valueStep
 * turns a press value and a movement into a clamped position and holds an edge back at its
 * neighbours. fitGhost pushes a dragged span into its line and beside what it overlaps, with
 * overlapsAny testing each new place.
 */
#include "interaction/EditSteps.h"

#include <algorithm>

namespace nuv::interaction {

LONG valueStep(const ValueStepInput& in)
{
    const int64_t proposed = in.value == EditedValue::fadeOut ? int64_t(in.valueAtPress) - in.moved
                                                              : int64_t(in.valueAtPress) + in.moved;
    // An empty range (maxPos below minPos) collapses to minPos; std::clamp is undefined when its
    // upper bound is the smaller one.
    LONG value = LONG(std::clamp<int64_t>(proposed, in.minPos, std::max(in.minPos, in.maxPos)));
    if (in.superposition || (in.value != EditedValue::start && in.value != EditedValue::end))
        return value;
    // Each adjustment feeds the next comparison, in index order.
    for (const Span& other : in.others) {
        const LONG s = other.start, e = other.end;
        if (in.value == EditedValue::start) {
            // The second test catches a neighbour jumped whole: with own end 80 and a neighbour
            // 10..30, proposing 20 or 5 both give 30.
            if ((s < value && value < e) || (value < s && e < in.own.end))
                value = e;
        } else {
            if ((s < value && value < e) || (in.own.start < s && e < value))
                value = s;
        }
    }
    return value;
}

namespace {

bool overlapsAny(std::span<const Span> others, size_t skip, LONG edge, LONG g0, LONG g1)
{
    for (size_t i = 0; i < others.size(); ++i) {
        if (i == skip)
            continue;
        const Span& t = others[i];
        if ((t.start < edge && edge < t.end) || (g0 <= t.start && t.end <= g1))
            return true;
    }
    return false;
}

}  // namespace

GhostFit fitGhost(LONG g0, LONG g1, LONG xMin, LONG xMax, bool superposition, std::span<const Span> others)
{
    const LONG length = g1 - g0;
    if (g0 < xMin) {
        g0 = xMin;
        g1 = xMin + length;
    }
    if (g1 > xMax) {
        g0 = xMax - length;
        g1 = xMax;
    }
    if (superposition)
        return {g0, g1, false};
    for (size_t i = 0; i < others.size(); ++i) {
        const LONG sL = others[i].start, sR = others[i].end;
        if ((sL < g0 && g0 < sR) || (g0 <= sL && sR <= g1)) {
            // Ghost 10..30 over 20..25 moves to 25..45; a selection at 40..60 would then cut its
            // right edge, so the ghost is refused.
            g0 = sR;
            g1 = sR + length;
            if (g1 > xMax || overlapsAny(others, i, g1, g0, g1))
                return {g0, g1, true};
        } else if (sL < g1 && g1 < sR) {
            g0 = sL - length;
            g1 = sL;
            if (g0 < xMin || overlapsAny(others, i, g0, g0, g1))
                return {g0, g1, true};
        }
    }
    return {g0, g1, false};
}

}  // namespace nuv::interaction
