// The scale band: the band box, the selected range, the ticks with their
// labels and the zoom buttons, drawn onto the frame into the rectangle the
// frame gives it.  The cursors and markers over it are drawn afterwards by
// their own drawers.
#pragma once

#include "geometry/ViewGeometry.h"
#include "platform/gfx/Canvas.h"
#include "render/ScaleZoomButtons.h"

#include <array>
#include <vector>

namespace nuv::render {

// The scale object's values, resolved for drawing.
struct ScaleLook {
    gfx::Argb border = 0;    // band frame when the header style is bsSingle
    gfx::Argb back = 0;      // band fill and zoom button faces
    gfx::Argb captions = 0;  // label text
    gfx::Argb tick = 0;      // first column of each tick
    gfx::Argb selected = 0;  // selected range, second column of each tick
    ScaleType type = stTime1;
    LONG startSelect = 0;
    LONG endSelect = 0;
    gfx::FontDescription font;
    bool zoomButtons = true;

    bool operator==(const ScaleLook&) const = default;
};

// What the scale takes from its control.
struct ScaleContext {
    BorderStyle headerBoxStyle = bsRaised;  // the band's box style
    BoxEdges edges;
    LONG headerLen = 62;
    LONG bodyInset = 1;
    geometry::ViewRange view;
    double frameRate = 48000.0;
    ZoomButtonLook zoomLook;
    std::array<bool, kZoomButtonCount> pressed{};
    // The round steps of the editing extensions, and where the markers'
    // numbers sit in the band (labels yield to them).
    bool roundSteps = false;
    std::vector<gfx::Rect> markerNumbers;
};

// The band's time axis: the scale rectangle's left and right with the
// control's header width and body inset.
geometry::TimeAxis scaleAxis(const gfx::Rect& scaleRect, const ScaleContext& context);

// The x span of the selected range in the band: both ends mapped over the
// axis width R - x0 - 2 and clamped to [x0, R - 1].  Empty (left == right)
// when nothing is filled: a point selection, a range wholly outside the
// view, or a start too close to the right edge.
struct ScaleRangeSpan {
    int left = 0;
    int right = 0;
};
ScaleRangeSpan selectedRangeSpan(const gfx::Rect& scaleRect, const ScaleLook& look, const ScaleContext& context);

// Draws the band at scaleRect (L, T, R, B): box (x0 - 1, T, R, B), the
// selected range, the ticks (4 pixels long, 6 at labels, two columns wide
// ending at B - 1) and the labels centred on their ticks in the clip (x0,
// T + 1, R - 2, B - 8).  The zoom buttons are drawn apart.
void drawScale(gfx::Canvas& canvas, const gfx::Rect& scaleRect, const ScaleLook& look, const ScaleContext& context);

// The band's rectangle: (x0 - 1, T, R, B).
gfx::Rect scaleBandRect(const gfx::Rect& scaleRect, const ScaleContext& context);

// The three buttons at the rectangles given, when look.zoomButtons.
void drawZoomButtons(gfx::Canvas& canvas, const std::array<gfx::Rect, kZoomButtonCount>& buttons,
                     const ScaleLook& look, const ScaleContext& context);

}  // namespace nuv::render
