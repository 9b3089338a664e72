// Brushes and pens of the path primitives: a solid colour, a linear gradient
// between two points, or an 8 x 8 hatch of two colours anchored at the
// surface origin.
#pragma once

#include "platform/gfx/Geometry.h"

#include <variant>

namespace nuv::gfx {

struct SolidBrush {
    Argb colour = 0xFF000000u;
};

// From colour1 at point1 to colour2 at point2, repeated beyond them (tiled).
struct LinearGradientBrush {
    PointF point1;
    PointF point2;
    Argb colour1 = 0xFF000000u;
    Argb colour2 = 0xFFFFFFFFu;
};

enum class HatchStyle {
    percent50,  // a checkerboard of single pixels
    vertical,   // one foreground column in eight
    horizontal, // one foreground row in eight
};

struct HatchBrush {
    HatchStyle style = HatchStyle::percent50;
    Argb foreground = 0xFFFFFFFFu;
    Argb background = 0xFF000000u;
};

using Brush = std::variant<SolidBrush, LinearGradientBrush, HatchBrush>;

struct Pen {
    Brush brush = SolidBrush{};
    double width = 1.0;
};

}  // namespace nuv::gfx
