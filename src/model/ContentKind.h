// What a selection shows inside its box.
#pragma once

#include <nuv/ComTypes.h>

namespace nuv::model {

enum class ContentKind : SHORT {
    none = 0,          // nothing to draw yet: a plain box with its fade ramps
    videoPicture = 1,  // the picture its parameters carry
    audio = 2,         // audio ready: the wave, level ticks and the mixdown
};

}  // namespace nuv::model
