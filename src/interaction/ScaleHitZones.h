// Hit zones of the scale band and its own pixel-to-position mapping: pure
// functions over the rectangle the last frame gave the scale and the pixel
// columns the view maps positions to.
#pragma once

#include <nuv/ComTypes.h>

#include <span>

namespace nuv::interaction {

// What a press on the scale grabs; the values are the gesture's modes.
enum ScaleZone : int {
    kScaleNone = 0,
    kScaleClick = 1,
    kScaleRangeStart = 2,
    kScaleRangeEnd = 4,
    kScaleMarker = 5,
    kScaleCursor = 6,  // the point cursor, or the whole range
};

struct ScaleHitInput {
    RECT rect{};         // the scale band (right and bottom excluded)
    LONG headerLen = 0;  // the control's HeaderLen
    std::span<const LONG> markerColumns;  // PosToX of each marker, in index order
    LONG startColumn = 0;                 // PosToX(StartSelect)
    LONG endColumn = 0;                   // PosToX(EndSelect)
    bool pointCursor = true;              // StartSelect == EndSelect
};

struct ScaleHit {
    int zone = kScaleClick;
    LONG marker = -1;         // the grabbed marker, -1 for none
    LONG nearMarker = -1;     // the last marker within 8 pixels of x, -1 for none
};

// Markers win over the whole height only in the upper third; in the middle
// the cursor and the range ends win; the lower third and everything outside
// the body is a plain click.
ScaleHit scaleHitZone(const ScaleHitInput& in, POINT p);

// The scale's own mapping of a click: StartView + MulDiv(x - bodyLeft,
// EndView - StartView, right - bodyLeft - 2), not clamped (saturated to 32
// bits).  A body without width maps everything to StartView.
LONG scalePosition(LONG x, LONG bodyLeft, LONG right, LONG startView, LONG endView);

}  // namespace nuv::interaction
