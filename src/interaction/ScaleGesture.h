// The mouse on the scale band: placing the edit cursor, selecting a range,
// moving the cursor, the range or one of its ends, and dragging markers.
// The zoom buttons in the corner cell take their clicks before it.
//
//   ScaleGesture.cpp  press, move and release; the cursor and range steps
//   MarkerDrag.cpp    the marker's step, its re-sorting at the release, its tooltip
//
// While a gesture runs the scale reports writes of StartSelect and
// EndSelect as PosChanging and the markers stay unsorted; the release (or a
// cancel) puts both in order again.  Every event may run host code that
// changes the scale or the markers or releases the control: the control is
// kept alive by the message handling, the gesture holds the scale and the
// markers it started with, and a marker that another call moved or removed
// is let go rather than confused with its neighbour.
#pragma once

#include "interaction/GestureHost.h"
#include "interaction/KeyModifiers.h"
#include "interaction/ScaleHitZones.h"
#include "interaction/Snapping.h"

#include <nuv/ComPtr.h>
#include <nuv/ComTypes.h>

namespace nuv::model {
class Scale;
class Markers;
}

namespace nuv::interaction {

struct ScaleGestureState {
    int mode = kScaleNone;  // zone grabbed at the press
    int moved = kScaleNone; // mode once the pointer went more than 4 pixels sideways
    LONG pressX = 0;
    LONG pressPosition = 0;  // XToPos(press x), unclamped
    LONG savedStart = 0;
    LONG savedLength = 0;    // EndSelect - StartSelect at the press
    LONG savedMarkerPosition = 0;
    LONG grabbedMarker = -1;
    // The dragged marker as the last step left it: another call that moved
    // or removed markers in between makes the gesture let it go.
    LONG markerCount = 0;
    LONG markerPosition = 0;
};

class ScaleGesture {
public:
    ScaleGesture(GestureHost& host, const KeyModifiers& modifiers);
    ~ScaleGesture();
    ScaleGesture(const ScaleGesture&) = delete;
    ScaleGesture& operator=(const ScaleGesture&) = delete;

    // A press in the scale band starts a gesture; false when the point lies
    // outside it (the zoom buttons have had their turn).
    bool press(POINT p);
    // True when the move was a drag step of the gesture (the zoom buttons'
    // hover does not run then).
    bool move(POINT p, bool buttonDown);
    // Ends the gesture with one last step at p.
    void release(POINT p);
    // Ends the gesture where it is, without a last step: capture lost, the
    // window going.  The markers are sorted again and the range put in order.
    void cancel();

    bool active() const { return m_state.mode != kScaleNone; }
    // The pointer rests over the band with a cursor of the scale's shown.
    bool hoverCursorShown() const { return m_hoverCursor; }
    const ScaleGestureState& state() const { return m_state; }

private:
    // ---- ScaleGesture.cpp ----
    RECT band() const;
    LONG columnOf(LONG pos) const;         // PosToX over the band
    LONG positionOf(LONG x) const;         // XToPos over the band, unclamped
    LONG scalePositionOf(LONG x) const;    // the scale's own mapping of a click
    ScaleHit hitAt(POINT p) const;
    void dragStep(LONG x);
    void moveCursorOrRange(LONG x);
    void finish(bool lastStep, POINT p);
    void showCursor(CursorId id);
    void showCursorFor(int zone, LONG marker);
    void storeSelection(LONG start, LONG end);
    // ---- snapping (ScaleSnapping.cpp) ----
    void collectSnapTargets();
    // The position an edge placed at `position` takes, with the guide shown at a target.
    LONG snapped(int64_t position);
    // The range moved whole: its start, the nearer end put on a target.
    int64_t snappedRangeStart(int64_t start, int64_t length);
    void endSnapping();

    // ---- MarkerDrag.cpp ----
    void grabMarker(LONG marker);
    bool markerStillHeld() const;
    void markerStep(LONG x);
    void dropMarker();
    void showMarkerTip(LONG marker);

    GestureHost& m_host;
    const KeyModifiers& m_modifiers;
    ScaleGestureState m_state;
    SnapTargets m_snapTargets;
    bool m_snapGuideShown = false;
    ComPtr<model::Scale> m_scale;      // held from press to release
    ComPtr<model::Markers> m_markers;
    bool m_hoverCursor = false;  // a hover over the band set the current cursor
};

}  // namespace nuv::interaction
