/*
 * Runs a mouse gesture on the scale band from press to release, and chooses the pointer's cursor
 * between gestures. A press hit-tests the band, stores the grabbed zone and the starting values in
 * m_state and switches the scale and the markers into gesture mode. Moves beyond a few pixels
 * sideways turn the zone into a drag, whose steps write the selection or the marker. Release and
 * cancel both pass through finish, which leaves gesture mode and then reports the result. Because
 * events can run handlers that end the gesture, active() is asked again before the held scale and
 * markers are used further.
 */
#include "interaction/ScaleGesture.h"

#include "events/EventSender.h"
#include "geometry/ViewGeometry.h"
#include "interaction/GestureHost.h"
#include "model/Markers.h"
#include "model/Scale.h"

#include <algorithm>
#include <vector>

namespace nuv::interaction {

namespace {

constexpr LONG kMoveThreshold = 4;  // pixels sideways before a press becomes a drag

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

ScaleGesture::ScaleGesture(GestureHost& host, const KeyModifiers& modifiers) : m_host(host), m_modifiers(modifiers) {}
// The control goes in the middle of a gesture: the scale and the markers,
// which the host may still hold, are left as outside a gesture, without events.
ScaleGesture::~ScaleGesture()
{
    if (!active())
        return;
    if (m_scale)
        m_scale->setGesture(false);
    if (m_markers) {
        m_markers->setDragging(false);
        if (m_state.mode == kScaleMarker && markerStillHeld())
            m_markers->resort(m_state.grabbedMarker);
    }
}

// ---- geometry over the band the last frame gave the scale ----

RECT ScaleGesture::band() const { return m_scale ? m_scale->rect() : RECT{}; }

LONG ScaleGesture::columnOf(LONG pos) const
{
    const RECT r = band();
    return m_host.posToX(r.left, r.right, pos, false);
}

LONG ScaleGesture::positionOf(LONG x) const
{
    const RECT r = band();
    return m_host.xToPos(r.left, r.right, x, false);
}

LONG ScaleGesture::scalePositionOf(LONG x) const
{
    // With the body from 100 to a right of 302 and a view of 0 to 1000, x = 200 gives MulDiv(100,
    // 1000, 200) = 500.
    const RECT r = band();
    return scalePosition(x, m_host.bodyLeft(r.left), r.right, m_host.startView(), m_host.endView());
}

ScaleHit ScaleGesture::hitAt(POINT p) const
{
    ScaleHitInput in;
    in.rect = band();
    in.headerLen = m_host.headerLen();
    std::vector<LONG> columns;
    if (m_markers) {
        columns.reserve(m_markers->positions().size());
        for (LONG pos : m_markers->positions())
            columns.push_back(columnOf(pos));
    }
    // A view of the local vector, so the hit test must finish before this function returns.
    // m_scale must be set here; both callers check it first.
    in.markerColumns = columns;
    const model::ScaleState& s = m_scale->state();
    in.startColumn = columnOf(s.startSelect);
    in.endColumn = columnOf(s.endSelect);
    in.pointCursor = s.startSelect == s.endSelect;
    return scaleHitZone(in, p);
}

// ---- press, move, release ----

bool ScaleGesture::press(POINT p)
{
    if (active())
        cancel();  // the release of the last press went elsewhere
    m_scale = ComPtr<model::Scale>(com::implementationOf<model::Scale>(m_host.scaleObject()));
    m_markers = ComPtr<model::Markers>(com::implementationOf<model::Markers>(m_host.markersObject()));
    if (!m_scale || !inside(band(), p)) {
        m_scale = nullptr;
        m_markers = nullptr;
        return false;
    }
    const ScaleHit hit = hitAt(p);
    const model::ScaleState& s = m_scale->state();
    m_state = ScaleGestureState{};
    m_state.mode = hit.zone;
    m_state.pressX = p.x;
    m_state.pressPosition = positionOf(p.x);
    m_state.savedStart = s.startSelect;
    m_state.savedLength = LONG(int64_t(s.endSelect) - s.startSelect);
    if (hit.zone == kScaleMarker)
        grabMarker(hit.marker);
    // Needs the mode and the grabbed marker already stored: they decide which marker or cursor is
    // left out of the targets.
    collectSnapTargets();
    m_scale->setGesture(true);
    if (m_markers)
        m_markers->setDragging(true);

    const ComPtr<model::Scale> scale = m_scale;  // a handler may end the gesture
    // Read before any event, since a handler that ends the gesture drops m_scale and band() is
    // then empty.
    const LONG bottom = band().bottom;
    events::EventSender& events = m_host.events();
    if (m_state.mode == kScaleClick) {
        // Written straight into the state, so the setter reports nothing. The start follows after
        // the event and takes the end as the handler left it, not the clicked position.
        scale->state().endSelect = snapped(scalePositionOf(p.x));
        events.firePosChanging(0, columnOf(scale->state().endSelect), bottom);
        if (active())
            scale->put_StartSelect(scale->state().endSelect);  // the point cursor, PosChanging(1) when it moved
        return true;
    }
    // The travel is still zero, so this only shows the cursor or the marker's tip and takes no
    // drag step.
    if (!m_host.moveCursorMode())
        move(p, true);
    if (!active())
        return true;
    if (m_state.mode == kScaleRangeEnd)
        events.firePosChanging(-1, columnOf(scale->state().endSelect), bottom);
    else if (m_state.mode != kScaleMarker)
        events.firePosChanging(0, columnOf(scale->state().startSelect), bottom);
    return true;
}

bool ScaleGesture::move(POINT p, bool buttonDown)
{
    if (m_host.moveCursorMode())
        return false;
    if (!active()) {
        // Hover: the cursor of the zone under the pointer.
        m_scale = ComPtr<model::Scale>(com::implementationOf<model::Scale>(m_host.scaleObject()));
        m_markers = ComPtr<model::Markers>(com::implementationOf<model::Markers>(m_host.markersObject()));
        const bool over = m_scale && inside(band(), p);
        if (over) {
            const ScaleHit hit = hitAt(p);
            showCursorFor(hit.zone, hit.marker);
        } else if (m_hoverCursor) {
            showCursor(kCursorArrow);  // only a cursor set here is taken back
            m_hoverCursor = false;
        }
        // Held for the hit test alone; between gestures both members stay null.
        m_scale = nullptr;
        m_markers = nullptr;
        return false;
    }
    const LONG dx = p.x - m_state.pressX;
    // Pressed at x = 100, the pointer may reach 104 without effect and 105 starts the drag. Once
    // set, moved stays set, so coming back near the press still drags.
    if (dx > kMoveThreshold || dx < -kMoveThreshold)
        m_state.moved = m_state.mode;
    const bool stepped = m_state.moved != kScaleNone;
    if (stepped)
        dragStep(p.x);
    if (!active())
        return stepped;
    if (buttonDown)
        showCursorFor(m_state.mode, m_state.grabbedMarker);
    else {
        const ScaleHit hit = hitAt(p);
        showCursorFor(hit.zone, hit.marker);
    }
    return stepped;
}

void ScaleGesture::release(POINT p) { finish(true, p); }

void ScaleGesture::cancel() { finish(false, POINT{}); }

void ScaleGesture::finish(bool lastStep, POINT p)
{
    if (!active())
        return;
    const ComPtr<model::Scale> scale = m_scale;
    const ComPtr<model::Markers> markers = m_markers;
    // A press that never became a drag gets no last step and keeps what the press placed.
    if (lastStep && m_state.moved != kScaleNone)
        dragStep(p.x);
    if (!active())
        return;  // a handler ended the gesture already
    const int mode = m_state.mode;
    // From here on the gesture is over: writes fire PosChange again and
    // SetMarker sorts, also for a handler of the events below.
    m_state.mode = kScaleNone;
    m_state.moved = kScaleNone;
    endSnapping();
    scale->setGesture(false);
    if (markers)
        markers->setDragging(false);
    events::EventSender& events = m_host.events();
    if (mode == kScaleMarker) {
        dropMarker();
    } else {
        const model::ScaleState& s = scale->state();
        // An end dragged before the start is swapped here: start 500 and end 200 become 200 to
        // 500. This must follow setGesture(false) to count as a finished change.
        if (s.endSelect < s.startSelect)
            scale->SelectionRange(s.endSelect, s.startSelect);  // fires PosChange
        else
            events.firePosChange();
    }
    events.firePosChanging(3, 0, 0);
    m_state.grabbedMarker = -1;
    // A handler of the events above may have begun a new gesture, whose references must then stay.
    if (!active()) {
        m_scale = nullptr;
        m_markers = nullptr;
    }
}

// ---- steps ----

void ScaleGesture::dragStep(LONG x)
{
    switch (m_state.moved) {
    // After a plain click the start stays where the press put it and only the end follows, which
    // opens a range. The end may pass the start until finish orders them.
    case kScaleClick:
    case kScaleRangeEnd:
        m_scale->put_EndSelect(snapped(scalePositionOf(x)));
        break;
    case kScaleRangeStart:
        m_scale->put_StartSelect(snapped(scalePositionOf(x)));
        break;
    case kScaleCursor:
        moveCursorOrRange(x);
        break;
    case kScaleMarker:
        markerStep(x);
        break;
    default:
        return;
    }
    if (active())
        m_host.refresh();
}

// The cursor or the whole range follows the pointer, keeping its length
// and staying inside MinPos ... MaxPos.
void ScaleGesture::moveCursorOrRange(LONG x)
{
    const ComPtr<model::Scale> scale = m_scale;
    const model::ScaleState& s = scale->state();
    const int64_t minPos = m_host.minPos(), maxPos = m_host.maxPos();
    const int64_t length = m_state.savedLength;
    // Worked out from the press, not from the last step, so rounding does not add up. A start of
    // 1000 pressed at 1100 and now pointed at 1350 becomes 1250, before snapping.
    int64_t start = snappedRangeStart(int64_t(m_state.savedStart) + (int64_t(positionOf(x)) - m_state.pressPosition),
                                      length);
    // The upper limit is applied last and wins when the range is longer than the limits: with
    // maxPos 1400 and length 200 the start stops at 1200.
    if (s.startSelect < s.endSelect) {
        start = std::max(start, minPos);
        start = std::min(start, maxPos - length);
    } else {
        // For a point cursor or a reversed range the end is the lower side. With minPos 0 and
        // length -50 the start is held at 50 or more.
        if (start + length < minPos)
            start = minPos - length;
        start = std::min(start, maxPos);
    }
    // Both ends are stored past the setters, so the pair is reported by the single event below.
    storeSelection(geometry::saturate(start), geometry::saturate(start + length));
    m_host.events().firePosChanging(1, columnOf(scale->state().startSelect), band().bottom);
}

void ScaleGesture::storeSelection(LONG start, LONG end)
{
    m_scale->state().startSelect = start;
    m_scale->state().endSelect = end;
}

// ---- cursors ----

void ScaleGesture::showCursor(CursorId id) { m_host.showCursor(id); }

void ScaleGesture::showCursorFor(int zone, LONG marker)
{
    switch (zone) {
    case kScaleRangeStart:
        showCursor(kCursorEdgeStart);
        break;
    case kScaleRangeEnd:
        showCursor(kCursorEdgeEnd);
        break;
    case kScaleCursor:
        showCursor(kCursorFourWay);
        break;
    case kScaleMarker:
        showCursor(kCursorHand);
        showMarkerTip(marker);
        break;
    default:
        // The arrow is shown once, on leaving a zone with its own cursor; later moves leave alone
        // a cursor that was set elsewhere.
        if (m_hoverCursor)
            showCursor(kCursorArrow);
        m_hoverCursor = false;
        return;
    }
    m_hoverCursor = true;
}

}  // namespace nuv::interaction
