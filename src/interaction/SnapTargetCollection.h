// The snap targets of one gesture, collected from the control when the
// gesture starts: under the host's SnapMode, the scale's ticks, the edges of
// every selection, the markers and the edit cursor with the selected range.
#pragma once

#include "interaction/Snapping.h"
#include "model/EditingOptions.h"

#include <nuv/ComTypes.h>

#include <vector>

namespace nuv::model {
class Selection;
}

namespace nuv::interaction {

class GestureHost;

struct SnapExclusions {
    std::vector<const model::Selection*> selections;  // the ones being moved: their edges are no targets
    LONG marker = -1;                                  // the marker being dragged
    bool cursor = false;                               // the scale's own selection is being set
};

// Empty when SnapMode is off, the distance is 0 or snapping is suspended
// (Alt held).  `left`, `right`: the time axis the gesture maps columns on.
SnapTargets collectSnapTargets(const GestureHost& host, bool suspended, const SnapExclusions& exclusions, LONG left,
                               LONG right);

}  // namespace nuv::interaction
