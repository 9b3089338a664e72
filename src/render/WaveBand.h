// The vertical layout of an audio selection inside a line body: the wave
// band that the wave image fills and that the level ticks follow.  The
// selection's label sits under it; an empty label reserves no row.
#pragma once

#include "platform/gfx/Canvas.h"

#include <string_view>

namespace nuv::render {

struct WaveBand {
    int waveTop = 0;     // yT (or wt): first row inside the body frame
    int waveBottom = 0;  // yB (or wb): the top of the label row
    int margin = 0;      // q = (waveBottom - waveTop) / 8, toward zero
    int top() const { return waveTop + margin; }
    int bottom() const { return waveBottom - margin; }
};

// Height of a selection label in the caption font: 0 for an empty text.
int labelHeight(gfx::Canvas& canvas, const gfx::FontDescription& captionFont, std::u16string_view text);

// The band between top and bottom with the body inset and the label height:
// top + 1 + inset ... bottom - label.  A selection's wave image uses the
// line rectangle's top and bottom; the level ticks use the body's, which
// puts them one pixel lower.
WaveBand waveBand(int top, int bottom, int bodyInset, int labelHeight);

}  // namespace nuv::render
