// The zoom buttons as the last frame placed them, and which one is held.
// The frame stores the rectangles when it draws the scale (and hides the
// buttons when it does not); the mouse handling hit-tests them.  UI thread.
#pragma once

#include "render/ScaleZoomButtons.h"

#include <nuv/ComTypes.h>

#include <array>
#include <utility>

namespace nuv::control {

struct ZoomButtons {
    bool shown = false;
    std::array<gfx::Rect, render::kZoomButtonCount> rects{};
    std::array<bool, render::kZoomButtonCount> pressed{};

    // The first button (zoom in, zoom out, zoom full) under point, or -1.
    int hit(POINT point) const
    {
        if (!shown)
            return -1;
        for (int i = 0; i < render::kZoomButtonCount; ++i)
            if (rects[i].contains(point.x, point.y))
                return i;
        return -1;
    }
    // Lets every button go; true when one was held.
    bool releaseAll()
    {
        bool held = false;
        for (bool& button : pressed)
            held = std::exchange(button, false) || held;
        return held;
    }
};

}  // namespace nuv::control
