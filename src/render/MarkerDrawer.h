// The markers with their numbers, and the end marker.
#pragma once

#include "platform/gfx/Canvas.h"
#include "platform/gfx/FontDescription.h"
#include "render/CursorFrame.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::render {

struct MarkerLook {
    gfx::Argb markerColour = 0;  // for markers without a colour of their own
    ModeDraw numberPosition = mdUp;
    gfx::FontDescription font;          // the caption font
};

// Vertical offset of the marker numbers from the frame's top: S - 13 for
// mdUp, (b - t) - 10 - H for mdDown, (b - t) / 2 - 5 for mdCentre.  Values
// outside the enumeration place them as mdUp.
int markerNumberOffset(const CursorFrame& frame, ModeDraw numberPosition);

// Marker i (0-based) at positions[i], in colours[i] or the look's colour
// when that is 0: where its column is visible, the line from t + 1 to the
// cursor bottom, the number i + 1 at (x + 7, t + offset) with a transparent
// background, and the head within l + 1 ... r.
void drawMarkers(gfx::Canvas& canvas, const CursorFrame& frame, std::span<const LONG> positions,
                 std::span<const OLE_COLOR> colours, const MarkerLook& look);

// Where marker i's number is drawn when its column is x.
gfx::Rect markerNumberRect(gfx::Canvas& canvas, const gfx::FontDescription& font, LONG x, int numberTop, size_t i);

// The end marker in pure red, when position is above 0 and its column visible.
void drawEndMarker(gfx::Canvas& canvas, const CursorFrame& frame, LONG position);

}  // namespace nuv::render
