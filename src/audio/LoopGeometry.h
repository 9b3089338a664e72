// How a clip plays its source over the time line: the source is repeated
// from base = StartPos + StartOffset in iterations of L = Samples frames,
// and the part from StartPos to base (the lead-in) plays the last
// StartOffset frames of the source.  Pure functions; every position and
// difference is taken in 64 bits.
#pragma once

#include <cstdint>
#include <optional>

namespace nuv::audio {

struct ClipGeometry {
    int64_t startPos = 0;
    int64_t endPos = 0;
    int64_t startOffset = 0;
    int64_t samples = 0;  // L, one iteration of the source

    int64_t base() const { return startPos + startOffset; }
    // R: iterations from base to EndPos, the last one cut (0 when L is 0).
    int64_t iterationCount() const;
    // The iteration k (0 .. R - 1) holding `position`, if any.
    std::optional<int64_t> iterationAt(int64_t position) const;
    // Source frame played at `position`: (position - base) mod L in 0 .. L - 1
    // (0 when L is 0).
    int64_t sourceFrameAt(int64_t position) const;
};

// The StartOffset of the part of the clip that begins at `cut` when the clip
// is cut there: the part plays on the same source frames, so its first loop
// boundary is the next boundary of the clip after the cut (a lead-in of the
// frames up to it, 0 .. L - 1).  Without a known length, base - cut when the
// cut lies in the lead-in, else 0.
int64_t startOffsetAfterCut(const ClipGeometry& clip, int64_t cut);

// Half-open interval of positions.
struct Interval {
    int64_t begin = 0;
    int64_t end = 0;
    int64_t length() const { return end - begin; }
    bool empty() const { return end <= begin; }
    friend bool operator==(const Interval&, const Interval&) = default;
};

// Positions of the chunk a .. b lying beyond the clip's next loop boundary
// (the end of the iteration holding a, when the clip has more than one, or
// base when a lies in the lead-in); 0 when no boundary lies inside.
int64_t loopCut(const ClipGeometry& clip, int64_t a, int64_t b);

// The piece of the clip that the chunk from .. to mixes: the iteration
// holding `from` (cut at EndPos), else the lead-in when `from` lies in it,
// else the whole clip, intersected with the chunk.  Nothing when that is
// empty.
std::optional<Interval> mixSegment(const ClipGeometry& clip, int64_t from, int64_t to);

}  // namespace nuv::audio
