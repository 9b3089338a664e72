/*
 * Works out new view ranges for panning, zooming and fitting, and applies them to the control.
 * pannedView, zoomedAround and fittedView are plain arithmetic on a range and its bounds, while
 * wheelView and zoomToFit read the control, call them and pass the result to showView. Positions
 * are kept in 64 bits until showView narrows them to LONG.
 */
#include "ViewGestures.h"

#include "ClipWalk.h"

#include "ClipPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace nuv::demo {
namespace {

// The view with its length kept, moved inside [minPos, maxPos]; the whole
// range when it is longer.
ViewRange keptInRange(ViewRange view, long long minPos, long long maxPos)
{
    // Tested first, so the shifts below cannot push the other end out of the range.
    if (view.length() >= maxPos - minPos)
        return {minPos, maxPos};
    // In a range of 0 to 1000, a view of -50 to 150 becomes 0 to 200: it is shifted, not cut.
    if (view.start < minPos)
        return {minPos, minPos + view.length()};
    if (view.end > maxPos)
        return {maxPos - view.length(), maxPos};
    return view;
}

LONG toLong(long long value)
{
    return static_cast<LONG>(
        std::clamp<long long>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

}  // namespace

ViewRange pannedView(ViewRange view, int notches, long long minPos, long long maxPos)
{
    // A tenth of the view a notch, so a length of 1000 and 2 notches give 200; at least 1, or a
    // view shorter than 10 would not move.
    const long long shift = std::max<long long>(view.length() / 10, 1) * notches;
    return keptInRange({view.start + shift, view.end + shift}, minPos, maxPos);
}

ViewRange zoomedAround(ViewRange view, long long anchor, double factor, long long minPos, long long maxPos)
{
    // Written as a negation so that a NaN factor is turned away too.
    if (view.length() <= 0 || !(factor > 0))
        return view;
    if (anchor < view.start || anchor > view.end)
        anchor = view.start + view.length() / 2;
    const double fraction = static_cast<double>(anchor - view.start) / static_cast<double>(view.length());
    const long long length = std::max<long long>(std::llround(static_cast<double>(view.length()) * factor), 1);
    // The anchor keeps its relative place: for 0 to 1000, anchor 250 and factor 0.5, the fraction
    // is 0.25, the length 500 and the view 125 to 625.
    const long long start = anchor - std::llround(fraction * static_cast<double>(length));
    return keptInRange({start, start + length}, minPos, maxPos);
}

std::optional<ViewRange> contentRange(IATimeLines& control)
{
    std::optional<ViewRange> content;
    hosts::forEachClip(control, [&](LONG, IATimeLine&, LONG, IASelection& clip) {
        LONG start = 0, end = 0;
        // A clip whose ends cannot be read is left out and the walk goes on.
        if (FAILED(clip.get_StartPos(&start)) || FAILED(clip.get_EndPos(&end)))
            return true;
        if (!content)
            content = ViewRange{start, end};
        content->start = std::min<long long>(content->start, start);
        content->end = std::max<long long>(content->end, end);
        return true;
    });
    return content;
}

ViewRange fittedView(ViewRange content, long long minPos, long long maxPos)
{
    // Content from 1000 to 3000 gets a margin of 100 on each side, so 900 to 3100 where the bounds
    // allow.
    const long long margin = std::max<long long>(content.length() / 20, 1);
    const long long start = std::max(content.start - margin, minPos);
    const long long end = std::min(content.end + margin, maxPos);
    return end > start ? ViewRange{start, end} : ViewRange{minPos, maxPos};
}

ViewRange currentView(IATimeLines& control)
{
    LONG start = 0, end = 0;
    control.get_StartView(&start);
    control.get_EndView(&end);
    return {start, end};
}

void showView(IATimeLines& control, ViewRange view)
{
    control.BeginUpdate();
    control.SetViewRange(toLong(view.start), toLong(view.end));
    control.EndUpdate();
}

void wheelView(IATimeLines& control, int notches, bool zoom, LONG pointerX, LONG clientWidth)
{
    if (notches == 0)
        return;
    LONG minPos = 0, maxPos = 0;
    control.get_MinPos(&minPos);
    control.get_MaxPos(&maxPos);
    const ViewRange view = currentView(control);
    if (!zoom) {
        const ViewRange panned = pannedView(view, notches, minPos, maxPos);
        // At either end of the range a pan may change nothing, and the control is then left alone.
        if (panned != view)
            showView(control, panned);
        return;
    }
    LONG header = 0;
    control.GetLengthHeader(&header);
    const bool onAxis = pointerX > header + 1 && pointerX < clientWidth - 2;
    const long long anchor = onAxis ? positionAtX(control, pointerX, clientWidth) : view.start + view.length() / 2;
    double factor = 1;
    // Each notch doubles the length or, when negative, halves it: 3 gives 8, -2 gives 0.25.
    for (int i = 0; i < std::abs(notches); ++i)
        factor *= notches < 0 ? 0.5 : 2.0;
    showView(control, zoomedAround(view, anchor, factor, minPos, maxPos));
}

void zoomToFit(IATimeLines& control)
{
    const std::optional<ViewRange> content = contentRange(control);
    if (!content) {
        control.ZoomFull();
        return;
    }
    LONG minPos = 0, maxPos = 0;
    control.get_MinPos(&minPos);
    control.get_MaxPos(&maxPos);
    showView(control, fittedView(*content, minPos, maxPos));
}

ScaleSelection scaleSelection(IATimeLines& control)
{
    ScaleSelection selection;
    ComPtr<IAScale> scale;
    if (SUCCEEDED(control.get_Scale(scale.put())) && scale) {
        scale->get_StartSelect(&selection.start);
        scale->get_EndSelect(&selection.end);
    }
    // The ends may come in either order; callers get a start no greater than the end.
    if (selection.start > selection.end)
        std::swap(selection.start, selection.end);
    return selection;
}

}  // namespace nuv::demo
