// Snapping on the scale: the cursor, the ends of the selected range and a
// dragged marker snap like the edges on the lines.
#include "interaction/ScaleGesture.h"

#include "interaction/SnapTargetCollection.h"
#include "model/Scale.h"

namespace nuv::interaction {

void ScaleGesture::collectSnapTargets()
{
    SnapExclusions exclusions;
    exclusions.marker = m_state.mode == kScaleMarker ? m_state.grabbedMarker : -1;
    exclusions.cursor = m_state.mode != kScaleMarker;  // the range being set is no target of its own
    const RECT r = band();
    m_snapTargets = interaction::collectSnapTargets(m_host, false, exclusions, r.left, r.right);
    m_snapGuideShown = false;
}

LONG ScaleGesture::snapped(int64_t position)
{
    const std::optional<int64_t> target =
        m_modifiers.snapSuspended ? std::nullopt : m_snapTargets.nearest(position);
    if (target || m_snapGuideShown)
        m_host.showSnapGuide(target ? std::optional<LONG>(geometry::saturate(*target)) : std::nullopt);
    m_snapGuideShown = target.has_value();
    return geometry::saturate(target.value_or(position));
}

int64_t ScaleGesture::snappedRangeStart(int64_t start, int64_t length)
{
    const std::optional<SnapTargets::SpanSnap> snap =
        m_modifiers.snapSuspended ? std::nullopt : m_snapTargets.nearestForSpan(start, start + length);
    if (snap || m_snapGuideShown)
        m_host.showSnapGuide(snap ? std::optional<LONG>(geometry::saturate(snap->target)) : std::nullopt);
    m_snapGuideShown = snap.has_value();
    return snap ? start + snap->shift : start;
}

void ScaleGesture::endSnapping()
{
    const bool shown = m_snapGuideShown;
    m_snapTargets = SnapTargets{};
    m_snapGuideShown = false;
    if (shown) {
        m_host.showSnapGuide(std::nullopt);
        m_host.refresh();
    }
}

}  // namespace nuv::interaction
