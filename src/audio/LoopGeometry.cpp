/*
 * Maps time-line positions to iterations and source frames, and finds where a chunk has to be cut
 * and which piece of a clip it covers. iterationAt() has no answer in the lead-in, so loopCut()
 * and mixSegment() test that range separately.
 */
#include "audio/LoopGeometry.h"

#include <algorithm>

namespace nuv::audio {

namespace {

int64_t floorMod(int64_t value, int64_t modulus)
{
    // The remainder takes the sign of value: -20 % 100 is -20, raised to 80, so a position 20
    // before base plays frame 80.
    const int64_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

}  // namespace

int64_t ClipGeometry::iterationCount() const
{
    const int64_t span = endPos - base();
    if (samples <= 0 || span <= 0)
        return 0;
    // Rounds up: a span of 220 with 100 samples gives 3 iterations, the last only 20 long.
    return (span + samples - 1) / samples;
}

std::optional<int64_t> ClipGeometry::iterationAt(int64_t position) const
{
    if (samples <= 0 || position < base())
        return std::nullopt;
    const int64_t k = (position - base()) / samples;
    if (k >= iterationCount())
        return std::nullopt;
    return k;
}

int64_t ClipGeometry::sourceFrameAt(int64_t position) const
{
    return samples > 0 ? floorMod(position - base(), samples) : 0;
}

int64_t startOffsetAfterCut(const ClipGeometry& clip, int64_t cut)
{
    if (clip.samples <= 0)
        return std::max<int64_t>(clip.base() - cut, 0);
    return floorMod(clip.base() - cut, clip.samples);
}

int64_t loopCut(const ClipGeometry& clip, int64_t a, int64_t b)
{
    if (const auto k = clip.iterationAt(a)) {
        const int64_t iterationEnd = clip.base() + clip.samples * (*k + 1);
        // With base 30, 100 samples and endPos 250, the chunk 150 .. 300 starts in iteration 1,
        // which ends at 230, so 70 is cut.
        return (iterationEnd < b && clip.iterationCount() > 1) ? b - iterationEnd : 0;
    }
    const int64_t base = clip.base();
    if (clip.startPos <= a && a < base && base < b)
        return b - base;
    return 0;
}

std::optional<Interval> mixSegment(const ClipGeometry& clip, int64_t from, int64_t to)
{
    Interval span{clip.startPos, clip.endPos};
    if (const auto k = clip.iterationAt(from)) {
        const int64_t begin = clip.base() + clip.samples * *k;
        span = {begin, std::min(clip.endPos, begin + clip.samples)};
    } else if (clip.startPos <= from && from < clip.base()) {
        span = {clip.startPos, std::min(clip.base(), clip.endPos)};
    }
    const Interval segment{std::max(span.begin, from), std::min(span.end, to)};
    if (segment.empty())
        return std::nullopt;
    return segment;
}

}  // namespace nuv::audio
