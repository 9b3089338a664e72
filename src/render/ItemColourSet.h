// The four colours of a line's colour set that drawing uses, resolved.
#pragma once

#include "platform/gfx/Geometry.h"

#include <nuv/TimeLinesInterfaces.h>

namespace nuv::model {
class Line;
}

namespace nuv::render {

struct ItemColourSet {
    gfx::Argb back = 0;         // body fill, check box, light row of the level ticks
    gfx::Argb border = 0;       // line frame
    gfx::Argb caption = 0;      // caption text, dark row of the level ticks
    gfx::Argb captionBack = 0;  // header fill, caption background
};

// The colours of a set; a missing set draws in the defaults of a new one.
ItemColourSet resolveItemColours(IAItemColors* colours);

// The set a line draws with: DisableColors when the line is disabled (even
// when it is also the selected line), SelectedColors when it is the
// selected line, else Colors.
ItemColourSet lineColourSet(const model::Line& line, LONG selectedIndex);

}  // namespace nuv::render
