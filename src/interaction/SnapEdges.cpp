// Snapping of the edges the line gestures place: targets collected at the
// start of each gesture, the nearest one within the distance at each step,
// and the guide shown while an edge sits on one.
#include "interaction/Gestures.h"

#include "interaction/SnapTargetCollection.h"

namespace nuv::interaction {

void Gestures::collectSnapTargets(const model::Selection* moving, const RECT& axis)
{
    SnapExclusions exclusions;
    if (moving)
        exclusions.selections.push_back(moving);
    for (const GroupMember& member : m_state.group)
        exclusions.selections.push_back(member.selection.get());
    m_state.snapTargets = interaction::collectSnapTargets(m_host, false, exclusions, axis.left, axis.right);
}

std::optional<int64_t> Gestures::snapPosition(int64_t position) const
{
    if (m_modifiers.snapSuspended)
        return std::nullopt;
    return m_state.snapTargets.nearest(position);
}

std::optional<SnapTargets::SpanSnap> Gestures::snapSpan(int64_t start, int64_t end) const
{
    if (m_modifiers.snapSuspended)
        return std::nullopt;
    return m_state.snapTargets.nearestForSpan(start, end);
}

void Gestures::showSnapGuide(std::optional<LONG> position, bool trim)
{
    m_state.snapGuide = position;
    if (trim)
        m_host.showSnapGuide(position);
}

void Gestures::endSnapping()
{
    const bool shown = m_state.snapGuide.has_value();
    m_state.snapTargets = SnapTargets{};
    m_state.snapGuide.reset();
    m_host.showSnapGuide(std::nullopt);
    if (shown)
        m_host.refresh();
}

}  // namespace nuv::interaction
