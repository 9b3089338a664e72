// The values one selection is drawn with, computed once per selection and
// shared by the drawing of its kinds (private to the selection drawer).
#pragma once

#include "geometry/ViewGeometry.h"
#include "render/SelectionDrawer.h"
#include "render/SelectionShape.h"
#include "render/WaveBand.h"
#include "platform/gfx/TextStamps.h"

#include <algorithm>
#include <limits>

namespace nuv::model {
struct SelectionState;
}

namespace nuv::render {

// Pixels far outside any surface are kept within half the int range, so
// sums of a few of them cannot overflow.
inline int64_t limitPixel(int64_t x)
{
    constexpr int64_t kLimit = std::numeric_limits<int>::max() / 4;
    return std::clamp<int64_t>(x, -kLimit, kLimit);
}
inline int toInt(int64_t x) { return int(limitPixel(x)); }

struct SelectionPainting {
    SelectionPainting(const SelectionDrawContext& context, model::Selection& selection, bool levelTicksDrawn);

    // x of a position on the line's time axis, with or without the clamp to it.
    int64_t xOf(int64_t position, bool clamp) const
    {
        return limitPixel(geometry::posToX(axis, view, position, clamp));
    }
    // Inside the body's horizontal extent.
    bool inBody(int64_t x) const { return x >= bodyLeft && x <= axisRight; }

    const SelectionDrawContext& context;
    model::Selection& selection;
    const model::SelectionState& state;
    geometry::TimeAxis axis;
    geometry::ViewRange view;

    int l = 0, t = 0, r = 0, b = 0;  // the line rectangle
    int inset = 0;
    int64_t bodyLeft = 0;   // BodyLeft(l): first pixel of the time axis
    int64_t axisRight = 0;  // last pixel of the time axis
    int64_t chamfer = 0;    // Chamfer, never below 0
    int64_t x1 = 0, x2 = 0;  // clamped extent: x2 is the last pixel
    int64_t xs = 0, xe = 0;  // unclamped StartPos and EndPos

    gfx::Argb main = 0, end = 0, boundary = 0;
    gfx::Argb background = 0;  // the background of the moment
    SelectionBrush brush;
    gfx::TextStamps::Handle label;  // the selection's Text; null without one
    int labelHeight = 0;            // 0 without a Text

    int shapeTop() const { return t + 2 + inset; }
    int shapeBottom() const { return b - 2 - inset; }
};

// The one-pixel line of a selection narrower than a pixel; none at the left
// end of the time axis.
void drawHairline(gfx::Canvas& canvas, const SelectionPainting& paint);
// The audio kind: wave image, loop copies, head and tail, import percentage
// and envelope.
void drawAudioSelection(gfx::Canvas& canvas, SelectionPainting& paint);
// The envelope polyline and, on the selected line, its points.
void drawSelectionEnvelope(gfx::Canvas& canvas, SelectionPainting& paint);

}  // namespace nuv::render
