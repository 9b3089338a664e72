// The picture of a tip: its text in the desktop's small sans font, wrapped
// at the tip's maximum width, on the info-window colours in a one-pixel
// frame (rounded for balloons).  Drawn with cairo and Pango in the host,
// since a tip is the host's window, not the control's.
#pragma once

#include <nuv/ToolTipModel.h>

#include <cstdint>
#include <vector>

struct _cairo_surface;  // cairo_surface_t

namespace nuv::sdlhost {

struct TipPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // ARGB32, premultiplied, width pixels a row
};

// An empty picture when the text cannot be laid out or drawn.
TipPicture drawTipPicture(const VisibleTip& tip);

// Copies a finished cairo image surface of the picture's size into its
// rows (the host's pictures are all drawn this way).
void takePixels(_cairo_surface* surface, TipPicture& picture);

// Where the tip goes: under the mouse and below the tool's top, kept inside
// the client area where it fits.
POINT tipPlacement(const VisibleTip& tip, SIZE picture, SIZE clientSize);

}  // namespace nuv::sdlhost
