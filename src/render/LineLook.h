// Everything of the control that a line's pixels depend on, apart from the
// line itself and its selections (whose changes mark the line dirty).  A
// line's cached picture is reused only while the look it was drawn with is
// equal to the current one, so a control-wide change (border style, header
// width, view, gradient, chamfer, envelope mode, fonts, the system colours)
// re-renders each line when it is next shown, whether or not the writer
// marked anything.
#pragma once

#include "platform/gfx/FontDescription.h"
#include "render/Primitives.h"

#include <nuv/TimeLinesInterfaces.h>

#include <cstdint>

namespace nuv::render {

// The box styles of line headers (and the scale band) and of line bodies
// for a control BorderStyle; values outside the enumeration draw as bsLowered.
BorderStyle headerBoxStyle(BorderStyle controlStyle);
BorderStyle bodyBoxStyle(BorderStyle controlStyle);

struct LineLook {
    BorderStyle borderStyle = bsLowered;
    LONG headerLen = 62;
    BoxEdges edges;
    gfx::FontDescription captionFont;
    LONG scaleHeight = 0;  // enters the stored check-box rectangles
    // SelectedIndex, or -1 in the look of every other line than the selected one.
    LONG selectedIndex = -1;
    bool levelTick = false;
    bool gradient = false;
    bool envelope = false;
    LONG chamfer = 6;
    SHORT lineType = 0;
    SHORT envelopeType = 1;
    LONG startView = 0;
    LONG endView = 0;
    uint64_t systemColours = 0;  // a digest of the system colour table

    BorderStyle headerBoxStyle() const { return render::headerBoxStyle(borderStyle); }
    BorderStyle bodyBoxStyle() const { return render::bodyBoxStyle(borderStyle); }
    LONG bodyInset() const { return bodyBoxStyle() == bsNone ? 0 : 1; }
    // x of the first time-axis pixel of a line whose rectangle starts at left.
    LONG bodyLeft(LONG left) const { return left + headerLen + 4 + bodyInset(); }

    bool operator==(const LineLook&) const = default;
};

// A digest of the current system colours, for LineLook::systemColours.
uint64_t systemColourDigest();

}  // namespace nuv::render
