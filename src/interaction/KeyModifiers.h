// The keyboard modifiers the gestures read: Ctrl copies a dragged selection
// (when the host allows it), Shift adds to the multi-selection, Alt suspends
// snapping.
#pragma once

namespace nuv::interaction {

struct KeyModifiers {
    bool ctrlKeyEnabled = true;  // the host's CtrlKeyEnabled parameter
    bool copy = false;           // Ctrl held and ctrlKeyEnabled
    bool multiSelect = false;    // Shift held
    bool snapSuspended = false;  // Alt held: placed edges do not snap
};

}  // namespace nuv::interaction
