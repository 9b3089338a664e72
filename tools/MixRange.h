// Which positions `nuvtimeline mix` writes: by default from MinPos to the end
// of the last clip of a line that plays (checked and enabled) — or, when no
// line plays a clip, of the last clip of any line, so that a silent mix still
// has the project's length; --range START END; or --to-max, MinPos to MaxPos.
// The control produces nothing at or past MaxPos, so every end stops there.
#pragma once

#include "ProjectDiagnosis.h"

#include <nuv/NuvAudioTimeLines.h>

namespace nuv::tools {

struct MixRangeRequest {
    enum class Kind { kClips, kGiven, kToMaxPos };
    Kind kind = Kind::kClips;
    LONG start = 0;  // kGiven only
    LONG end = 0;
};

struct MixRange {
    LONG start = 0;
    LONG end = 0;              // past the last position; end <= start: nothing to mix
    bool cutAtMaxPos = false;  // the end asked for lay past MaxPos
};

MixRange chooseMixRange(IATimeLines& control, const ProjectDiagnosis& diagnosis, const MixRangeRequest& request);

}  // namespace nuv::tools
