// The parts of a scroll bar — two square arrow buttons at its ends, the
// track between them and the thumb on it — computed from the bar's
// rectangle, orientation and position.  Pure arithmetic, shared by the
// drawing and the mouse handling, so a click lands on the part it sees.
//
// With the rectangle (l, t, r, b), e = 2 when the control's BorderStyle is
// bsRaised (else 0) and h = e / 2, horizontally (vertical bars swap the axes):
//   first arrow  (l + h, t + h, l + (b - t) - h, b - h)
//   second arrow (r - (b - t) - h, t + h, r - h, b - h)
//   track        starts at s = l + (b - t) - h, n = (r - l) - 2 (b - t) + e long
//   thumb        k = n when n <= 5 (0 when negative), else trunc(n * page
//                ratio) and at least 5; at offset o = (position - minimum) *
//                (n - k) / (maximum - minimum), 0 for an empty range
#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>

namespace nuv::render {

// What the mouse holds on a bar, with the bar's state numbers: 0 idle, 1
// pressed in the bar, 2 first arrow, 3 second arrow, 4 thumb dragged, 5 the
// track before the thumb, 6 the track after it.
enum class ScrollBarHold {
    none = 0,
    bar = 1,
    firstArrow = 2,
    secondArrow = 3,
    thumb = 4,
    trackBefore = 5,
    trackAfter = 6,
};

struct ScrollBarParts {
    bool vertical = false;
    gfx::Rect bar;
    gfx::Rect firstArrow;   // left or up
    gfx::Rect secondArrow;  // right or down
    int64_t trackStart = 0;   // s
    int64_t trackLength = 0;  // n; negative when the bar is shorter than twice its thickness
    int64_t thumbLength = 0;  // k
    gfx::Rect thumb;          // zero length when k is 0

    // The furthest the thumb can go: s + n - k.
    int64_t thumbTravelEnd() const { return trackStart + trackLength - thumbLength; }
};

struct ScrollBarValues {
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t position = 0;
    double pageRatio = 1.0;
};

ScrollBarParts scrollBarParts(const gfx::Rect& bar, bool vertical, bool raisedBorder, const ScrollBarValues& values);

// The thumb moved to leadingEdge (kept within the track), same size.
gfx::Rect thumbAt(const ScrollBarParts& parts, int64_t leadingEdge);
// The position a thumb dragged to leadingEdge stands for:
// minimum + (edge - s) * (maximum - minimum) / (n - k), minimum when n = k.
int64_t positionAtThumbEdge(const ScrollBarParts& parts, const ScrollBarValues& values, int64_t leadingEdge);
// Clamps a leading edge into [s, s + n - k].
int64_t clampThumbEdge(const ScrollBarParts& parts, int64_t leadingEdge);

// The track on either side of a thumb: from the first arrow to the thumb,
// and from the thumb to the second arrow, across the thumb's thickness.
struct ScrollTrack {
    gfx::Rect before;
    gfx::Rect after;
};
ScrollTrack trackAround(const ScrollBarParts& parts, const gfx::Rect& thumb);

}  // namespace nuv::render
