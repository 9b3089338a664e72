// What the mouse edits on a selection: its edit state, which is also the
// zone of the selection under the pointer.  The values are those the
// ItemChangeing event reports as its kind for an edit step, so they stay.
#pragma once

#include <nuv/ComTypes.h>

namespace nuv::model {

enum class EditState : LONG {
    none = 0,
    inLine = 1,  // in the selection's line, on nothing of the selection
    startEdge = 2,
    fadeIn = 3,  // the fade-in handle
    endEdge = 4,
    fadeOut = 5,  // the fade-out handle
    body = 6,
    envelopePoint = 10,
};

// A state from the start edge on edits something.
inline bool edits(EditState state) { return state >= EditState::startEdge; }

}  // namespace nuv::model
