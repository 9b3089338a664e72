// The one owner of the pointer: every mouse, key, focus and capture message
// comes here.  A press goes down one chain — the vertical scroll bar, the
// horizontal one (not while a background job draws), the zoom buttons, the
// scale's gestures, the lines' gestures — and the first that takes it keeps
// it until the release.  The router holds the capture and the cursor shown:
// the gestures, the zoom buttons' hover, the scale and the drag feedback
// all show their cursors through it, so each knows what the window shows.
#pragma once

#include "control/ScrollBarInput.h"
#include "control/ScrollBarModel.h"
#include "control/ZoomButtons.h"
#include "events/PeriodicWorker.h"
#include "interaction/GestureHost.h"
#include "interaction/Gestures.h"
#include "interaction/KeyModifiers.h"
#include "interaction/ScaleGesture.h"

#include <nuv/WindowSite.h>

#include <chrono>
#include <memory>

namespace nuv::control {

// What the router needs of the control besides what the gestures need.
class PointerRouterHost : public interaction::GestureHost {
public:
    // A background job draws: the horizontal bar takes no new press.
    virtual bool drawingBusy() const = 0;
    // The zoom of zoom button index (in, out, full); renders the frame.
    virtual void zoomWithButton(int index) = 0;
    virtual IAScrollBarOptions* scrollBarOptions(bool vertical) const = 0;
    virtual bool paintingDisabled() const = 0;

protected:
    ~PointerRouterHost() = default;
};

class PointerRouter {
public:
    PointerRouter(PointerRouterHost& host, ScrollBarModel& hBar, ScrollBarModel& vBar);
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // Handles the mouse, key, focus, capture and leave messages; false for others.
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Ends an open gesture without a drop: every drag level is closed and
    // the capture given back.  For capture loss, cancel mode and a site change.
    void cancel();
    // Drops every hold, repeat and capture (the window goes away).
    void releaseAll();
    // The control is going: the gestures close without events and the
    // repeat stops; its steps still queued find no router.
    void abandon();

    // ---- the external drag (the host reports the pointer) ----
    void mouseDownOut(POINT p);
    void beginMoveOut() { m_gestures.beginMoveOut(); }
    void mouseMoveOut(POINT p) { m_gestures.mouseMoveOut(p); }
    ComPtr<model::Line> mouseUpOut(POINT p) { return m_gestures.mouseUpOut(p); }

    // ---- capture and cursor ----
    void takeCapture();
    void giveBackCapture();
    bool captured() const { return m_captured; }
    // Shows id unless it is the cursor shown; the one it replaced is kept for restoreCursor.
    void showCursor(CursorId id);
    void restoreCursor() { showCursor(m_savedCursor); }
    CursorId shownCursor() const { return m_shownCursor; }

    // ---- state the frame and the tests read ----
    interaction::KeyModifiers& modifiers() { return m_modifiers; }
    const interaction::KeyModifiers& modifiers() const { return m_modifiers; }
    const interaction::GestureState& gestureState() const { return m_gestures.state(); }
    const interaction::ScaleGesture& scaleGesture() const { return m_scaleGesture; }
    // What the mouse holds on each bar, and the parts as last laid out (the frame lays them out).
    ScrollBarInput& hScrollInput() { return m_hScrollInput; }
    ScrollBarInput& vScrollInput() { return m_vScrollInput; }
    const ScrollBarInput& hScrollInput() const { return m_hScrollInput; }
    const ScrollBarInput& vScrollInput() const { return m_vScrollInput; }
    // The zoom buttons as the last frame placed them (the frame places them).
    ZoomButtons& zoomButtons() { return m_zoomButtons; }
    const ZoomButtons& zoomButtons() const { return m_zoomButtons; }
    // Stops the repeat of a held arrow or track (its bar goes away).
    void stopScrollRepeats();
    // True while an arrow or the track of a bar is held and repeating.
    bool scrollRepeatRunning() const { return m_scrollRepeat.running(); }

private:
    void press(POINT p);
    void envelopePress(POINT p);
    void move(POINT p);
    void release(POINT p, bool allowDrop);
    // The chain before the lines: the bars, the zoom buttons, the scale.
    // A press answers whether one took it; a move whether a bar took it or
    // a cursor of the scale or of the zoom buttons shows.
    bool pressTargets(POINT p);
    bool moveTargets(POINT p, bool buttonDown);
    void releaseTargets(POINT p);
    // A press on a zoom button zooms at once; true when one took it.
    bool pressZoomButton(POINT p);
    // The hand over a zoom button; true while it shows.
    bool hoverZoomButtons(POINT p);
    bool zoomButtonsEnabled() const;
    // The auto-repeat of the held arrow or track of one bar: the first
    // repeated step 550 ms after the press, then one every 50 ms.  The worker
    // posts each step; a step from an earlier hold (an older generation)
    // does nothing.
    static constexpr events::PeriodicWorker::Timing kScrollRepeatTiming{std::chrono::milliseconds(550),
                                                                        std::chrono::milliseconds(50)};
    void startScrollRepeat(bool vertical);
    void scrollRepeatStep(bool vertical, uint64_t generation);

    PointerRouterHost& m_host;
    ScrollBarModel& m_hScrollBar;
    ScrollBarModel& m_vScrollBar;
    interaction::KeyModifiers m_modifiers;
    interaction::Gestures m_gestures;
    interaction::ScaleGesture m_scaleGesture;
    ScrollBarInput m_hScrollInput{false};
    ScrollBarInput m_vScrollInput{true};
    ZoomButtons m_zoomButtons;
    bool m_zoomHover = false;  // the hand was shown over a zoom button
    bool m_captured = false;
    CursorId m_shownCursor = kCursorArrow;
    CursorId m_savedCursor = kCursorArrow;
    // One repeat serves both bars: only one part is held at a time.  Its
    // posted steps reach the router through the target, which abandon()
    // empties, and act only for the current generation.
    struct ScrollRepeatTarget {
        PointerRouter* router = nullptr;
    };
    std::shared_ptr<ScrollRepeatTarget> m_scrollRepeatTarget;
    uint64_t m_scrollRepeatGeneration = 0;
    events::PeriodicWorker m_scrollRepeat;
};

}  // namespace nuv::control
