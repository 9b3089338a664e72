// The view gestures of the demo: the wheel's pan, the zoom around the
// pointer, the zoom to fit what the lines hold.  The arithmetic is pure;
// showView puts a view on the control and has it drawn.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <optional>

namespace nuv::demo {

struct ViewRange {
    long long start = 0;
    long long end = 0;
    long long length() const { return end - start; }
    bool operator==(const ViewRange&) const = default;
};

// The view moved by a tenth of its length per notch (positive: later),
// kept inside [minPos, maxPos] with its length.
ViewRange pannedView(ViewRange view, int notches, long long minPos, long long maxPos);

// The view scaled by factor (below 1 zooms in) so that anchor keeps its
// place in it: the position under the pointer stays under the pointer.
// A view longer than the range becomes the range; one that would leave the
// range is shifted back into it (the anchor then moves with it).
ViewRange zoomedAround(ViewRange view, long long anchor, double factor, long long minPos, long long maxPos);

// The span from the first clip's start to the last clip's end over every
// line, or none when no line holds a clip.
std::optional<ViewRange> contentRange(IATimeLines& control);

// The view that shows content with a margin of a twentieth of its length
// on either side, inside [minPos, maxPos].
ViewRange fittedView(ViewRange content, long long minPos, long long maxPos);

ViewRange currentView(IATimeLines& control);

// The scale's selection: the edit cursor (a point) or a range, start first.
struct ScaleSelection {
    LONG start = 0, end = 0;
    bool range() const { return start != end; }
};
ScaleSelection scaleSelection(IATimeLines& control);

// Sets the view and draws the control in it.  SetViewRange itself leaves the
// repaint to its caller, so a host that changes the view paints.
void showView(IATimeLines& control, ViewRange view);

// What the wheel's notches (positive: towards the user, later) do to the
// view: each pans it by a tenth of its length, or with zoom halves (away
// from the user) or doubles it around the position under pointerX, the
// view's middle when the pointer is off the time axis of a control
// clientWidth pixels wide.
void wheelView(IATimeLines& control, int notches, bool zoom, LONG pointerX, LONG clientWidth);

// Shows what the lines hold with a margin (fittedView), or the whole range
// when no line holds a clip.
void zoomToFit(IATimeLines& control);

}  // namespace nuv::demo
