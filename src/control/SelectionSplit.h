// Cutting a clip in two at a position on its line: the left part keeps its
// start, the right part begins at the cut; together they play exactly what
// the clip played.  The right part shares the clip's source, working file
// and peaks (no import runs).
#pragma once

#include <nuv/TimeLinesInterfaces.h>

namespace nuv::model {
class Line;
}

namespace nuv::control {

// Splits selection `index` of `line` at `pos` and hands out the right part
// (added after the left one, with the events of an added selection).
// E_INVALIDARG with nothing changed when `pos` is not strictly inside the
// selection or `index` names none; E_PENDING while its import runs; a video
// picture cannot be split (E_INVALIDARG).
HRESULT splitSelection(model::Line& line, LONG index, LONG pos, IASelection** right);

}  // namespace nuv::control
