// What the gestures and the pointer router use of the control that is not
// a plain read of its state: the edits go through the members a host calls,
// so they raise the same events and frames.
#include "automation/TimeLines.h"

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

void TimeLines::selectLine(LONG index) { put_SelectedIndex(index); }

void TimeLines::moveLine(LONG oldIndex, LONG newIndex) { MoveLine(oldIndex, newIndex); }

void TimeLines::duplicateSelection(LONG index, IASelection** selection, IATimeLine** line, IASelection** copy)
{
    DuplicateSelection(index, selection, line, copy);
}

void TimeLines::zoomWithButton(int index)
{
    static constexpr ZoomMode kModes[render::kZoomButtonCount] = {ZoomMode::in, ZoomMode::out, ZoomMode::full};
    zoom(kModes[index]);
}

}  // namespace nuv::automation
