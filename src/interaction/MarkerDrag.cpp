// Dragging a marker on the scale.  The collection stays unsorted while the
// gesture runs, so the grabbed marker keeps its index however far it goes;
// the release puts it in its place and reports where it went.
#include "interaction/ScaleGesture.h"

#include "events/EventSender.h"
#include "geometry/ViewGeometry.h"
#include "interaction/GestureHost.h"
#include "model/Markers.h"
#include "model/Scale.h"

#include <algorithm>

namespace nuv::interaction {

void ScaleGesture::grabMarker(LONG marker)
{
    if (!m_markers || marker < 0 || marker >= m_markers->count())
        return;
    m_state.grabbedMarker = marker;
    m_state.savedMarkerPosition = m_markers->positions()[size_t(marker)];
    m_state.markerCount = m_markers->count();
    m_state.markerPosition = m_state.savedMarkerPosition;
}

// False once a call from outside the gesture (a handler, the host) removed,
// added or moved markers: the index may name another marker by now.
bool ScaleGesture::markerStillHeld() const
{
    const LONG i = m_state.grabbedMarker;
    return m_markers && i >= 0 && m_markers->count() == m_state.markerCount &&
           m_markers->positions()[size_t(i)] == m_state.markerPosition;
}

void ScaleGesture::markerStep(LONG x)
{
    if (!markerStillHeld()) {
        m_state.grabbedMarker = -1;
        return;
    }
    const ComPtr<model::Markers> markers = m_markers;
    const int64_t moved = int64_t(positionOf(x)) - m_state.pressPosition;
    const LONG position = geometry::saturate(std::clamp<int64_t>(snapped(m_state.savedMarkerPosition + moved),
                                                                 m_host.minPos(), std::max(m_host.minPos(), m_host.maxPos())));
    const LONG index = m_state.grabbedMarker;
    m_state.markerPosition = position;
    LONG unused = -1;
    markers->SetMarker(index, position, &unused);  // unsorted: a gesture runs
    m_host.events().fireMarkerPosChanging(index);
}

void ScaleGesture::dropMarker()
{
    const ComPtr<model::Markers> markers = m_markers;
    if (!markers)
        return;
    const bool held = markerStillHeld();
    const LONG grabbed = m_state.grabbedMarker;
    m_state.grabbedMarker = -1;
    markers->resetShownTip();
    if (!held)
        return;
    const LONG newIndex = markers->resort(grabbed);
    m_host.events().fireMarkerPosChange(grabbed, newIndex);
    m_host.refresh();
}

void ScaleGesture::showMarkerTip(LONG marker)
{
    if (!m_markers || marker < 0 || marker >= m_markers->count())
        return;
    const RECT r = band();
    const LONG xm = columnOf(m_markers->positions()[size_t(marker)]);
    m_markers->setToolRect(RECT{xm - 8, r.top, xm + 8, r.bottom});
    if (m_markers->shownTip() != marker)
        m_markers->setToolTextFor(marker);
}

}  // namespace nuv::interaction
