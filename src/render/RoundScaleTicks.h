// The scale's round steps: minor ticks on the smallest of 1, 2 and 5 x 10^k
// frames, or of the round time steps (10 ms ... 1 h), that keeps them at
// least 5 pixels apart; labels on multiples of a round label step chosen
// from the widest label actually drawn, never closer than 1.1 of its width.
// The labels' texts are the round values themselves.
#pragma once

#include "geometry/ViewGeometry.h"
#include "platform/gfx/Geometry.h"

#include <nuv/TimeLinesInterfaces.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nuv::render {

struct RoundTick {
    int x = 0;
    int64_t value = 0;   // frames (stFrame) or milliseconds
    bool labelled = false;
};

struct RoundLabel {
    std::u16string text;
    gfx::Rect rect;  // where it is drawn, inside the band's label area
};

struct RoundScalePlan {
    int64_t step = 0;       // minor step, in frames or milliseconds; 0: no ticks
    int64_t labelStep = 0;  // a multiple of step
    std::vector<RoundTick> ticks;
    std::vector<RoundLabel> labels;
};

// The minor step in positions the round scale draws (for snapping to its
// ticks); 0 when there is no room for ticks.  Time steps that are no whole
// number of frames are rounded to the nearest frame (at least 1).
int64_t roundScaleStepInFrames(const geometry::TimeAxis& axis, const geometry::ViewRange& view, ScaleType type,
                               double frameRate);

// `measure` gives a text's width; labels are laid in labelArea (left ...
// right, top and height of the text) and never overlap one another or a
// rectangle of `reserved` (a marker's number: the label yields).
RoundScalePlan planRoundScale(const geometry::TimeAxis& axis, const geometry::ViewRange& view, ScaleType type,
                              double frameRate, const gfx::Rect& labelArea,
                              const std::function<int(const std::u16string&)>& measure,
                              const std::vector<gfx::Rect>& reserved);

}  // namespace nuv::render
