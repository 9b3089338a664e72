/*
 * Measures caption text and derives the rows a wave may occupy above its label.
 */
#include "render/WaveBand.h"

namespace nuv::render {

int labelHeight(gfx::Canvas& canvas, const gfx::FontDescription& captionFont, std::u16string_view text)
{
    return text.empty() ? 0 : canvas.measureText(captionFont, text).height;
}

WaveBand waveBand(int top, int bottom, int bodyInset, int labelHeight)
{
    WaveBand band;
    band.waveTop = top + 1 + bodyInset;
    band.waveBottom = bottom - labelHeight;
    // Integer division: a band from 11 to 91 gets a margin of 10.
    band.margin = (band.waveBottom - band.waveTop) / 8;
    return band;
}

}  // namespace nuv::render
