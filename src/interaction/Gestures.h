// The control's mouse and keyboard gestures: presses, moves and releases
// on lines and selections, edge, fade, resize and envelope edits, selection
// and line drags with their feedback decisions and drops, the keyboard
// modifiers and the cursors.  One per control, on its UI thread.
//
//   Gestures.cpp          the steps of press / move / release, keys, the hover cursor
//   SelectionEditing.cpp  line and selection presses, edit steps and releases, envelope points
//   DragAndDrop.cpp       starting drags, the feedback decisions, the drops
//
// Every event may run host code that deletes the objects of the gesture,
// releases the control or re-enters it: the control is kept alive for the
// whole message, the gesture holds its objects by reference and checks after
// each event that they still belong to the control.
#pragma once

#include "interaction/AutoScroll.h"
#include "interaction/GestureHost.h"
#include "interaction/GestureState.h"
#include "interaction/KeyModifiers.h"

#include <nuv/WindowSite.h>

namespace nuv::interaction {

// The gestures on lines and selections.  The pointer router hands each
// message on in steps: the parts of a press, a move or a release that come
// before the scroll bars, the zoom buttons and the scale have their turn,
// and the parts after.
class Gestures {
public:
    Gestures(GestureHost& host, KeyModifiers& modifiers) : m_host(host), m_modifiers(modifiers) {}
    Gestures(const Gestures&) = delete;
    Gestures& operator=(const Gestures&) = delete;

    // Alt goes down or up (no event): snapping is suspended while it is held.
    void altKey(bool down) { m_modifiers.snapSuspended = down; }

    // A button is down or a drag level is open.
    bool open() const { return m_state.buttonDown || m_state.dragging(); }
    bool buttonDown() const { return m_state.buttonDown; }
    bool envelopeGesture() const { return m_state.envelopeGesture; }
    POINT currentPoint() const { return m_state.currentPoint; }

    // ---- a press: armed, then (when nothing else took it) the lines, then finished ----
    void armPress(POINT p);
    void pressLines(POINT p);
    // Starts a drag from the selected line, fires MouseDown, shows the frame.
    void finishPress(POINT p);
    // A double click on a header or a selection fires its event; false when
    // it hit neither (the router then presses).
    bool doubleClick(POINT p);
    // The right button in envelope mode (the capture is taken).
    void envelopePress(POINT p);
    void envelopeRelease(POINT p);

    // ---- a move: the point first, then hover or the held gesture's step ----
    void notePoint(POINT p);
    void hover(POINT p);
    void dragStep(POINT p);

    // ---- a release: the drags close and drop, then (after the others let go) the lines ----
    // Returns whether the button was down.
    bool releaseDrags(POINT p, bool allowDrop);
    void finishRelease(POINT p, bool wasDown);

    // ---- keys and the pointer leaving ----
    void key(WPARAM key, bool down);
    // Keys released while another window has the focus never reach us.
    void focusLost();
    void pointerLeft();

    // The control is going: the drag levels close and the capture is given
    // back, with no event.
    void abandon();

    const GestureState& state() const { return m_state; }
    bool autoScrolling() const { return m_autoScroll.running(); }

    // ---- a selection drag the host drives (ExternalDrag.cpp) ----
    // Arms the drag at (x, y) with the selected line's active selection as
    // its body; no capture, no event, no repaint.  An open gesture has been
    // cancelled first.
    void mouseDownOut(POINT p);
    // Starts the armed drag (freeze, StartSelDrag, multi-selection).
    void beginMoveOut();
    void mouseMoveOut(POINT p);
    // Ends it, dropping when it moved 2 pixels or more; returns the line
    // that would have received the selection (null when no drag ran).
    ComPtr<model::Line> mouseUpOut(POINT p);

private:
    // ---- Gestures.cpp ----
    void showCursor(CursorId id) { m_host.showCursor(id); }
    void restoreCursor() { m_host.restoreCursor(); }
    void resetHoverCursor();
    // Closes the drag levels this gesture opened; returns which kind was open.
    enum class DragKind { none, selection, line };
    DragKind closeDrags();
    // The lines of VisibleLineRange that are not wholly under the fixed
    // lines, referenced (last to first when reversed).
    std::vector<ComPtr<model::Line>> pressableLines(bool reversed) const;
    // The lines whose stored rectangle holds p, in index order: a fixed
    // line and the scrolled line under it at most.  Found by bisection over
    // the scrolled lines, whose rectangles the frame stores top to bottom.
    std::vector<ComPtr<model::Line>> linesAt(POINT p) const;
    bool attached(const model::Line* line) const;
    bool attached(const model::Selection* selection) const;

    // The edited selection; its edit state (the guides' zone) follows.
    void setEdit(SelectionEdit edit);

    // ---- SelectionEditing.cpp ----
    void linePress(model::Line& line, POINT p);
    void lineMove(model::Line& line, POINT p, bool buttonDown, bool& cursorSet);
    void lineRelease(POINT p);
    // Returns the selection's zone after its press.
    int selectionPress(model::Selection& selection, POINT p);
    void selectionHover(model::Selection& selection, POINT p, bool& cursorSet);
    void editStep(POINT p);
    void selectionRelease(POINT p);
    bool selectionEnvelopePress(model::Selection& selection, POINT p);
    void envelopePointDrag(POINT p);
    int hitZone(const model::Selection& selection, POINT p) const;
    RECT raisedLineRect(const model::Selection& selection) const;
    LONG bodyLeftOf(const RECT& lineRect) const;
    // The first position whose column on this line is x or more (the
    // largest position when none is).
    LONG firstPositionAtOrRightOf(const RECT& lineRect, LONG x) const;
    // The line's top lies behind the fixed lines (from the stored rectangles).
    bool partlyUnderFixed(const model::Line& line) const;
    void fireItemChangeing(LONG kind, model::Selection& selection, LONG* start, LONG* end, LONG* fadeIn,
                           LONG* fadeOut);

    // ---- DragAndDrop.cpp ----
    void startSelectionDrag(model::Line& line, model::Selection& selection);
    void startLineDrag();
    // Recomputes the drop (target, ghost, refusal, cursor) and draws the frame.
    void feedbackFrame();
    // A drag's move: with a vertical scroll bar, a pointer above or below the
    // lines region thaws the picture and auto-scrolls; back over the region
    // the picture freezes afresh and the feedback resumes.
    void dragMove();
    void stopAutoScroll();
    void selectionFeedback();
    void groupFeedback();
    void lineFeedback();
    void findTargetLine();
    void showDragCursor();
    // Hands the drag's places to the feedback drawing (nothing while no drag runs).
    void publishFeedback();
    // ---- snapping (SnapEdges.cpp) ----
    // The targets of the gesture starting now, mapped on this line's time axis.
    void collectSnapTargets(const model::Selection* moving, const RECT& axis);
    // The target an edge at `position` snaps to; nothing with Alt held.
    std::optional<int64_t> snapPosition(int64_t position) const;
    std::optional<SnapTargets::SpanSnap> snapSpan(int64_t start, int64_t end) const;
    // Shown by the next frames; a trim's guide is the control's, a drag's is in its feedback.
    void showSnapGuide(std::optional<LONG> position, bool trim);
    // The gesture ended: a guide still shown goes with one more frame.
    void endSnapping();
    // A group drag: the dragged selection's snap moves every member.
    void snapGroup();
    void singleDrop();
    void dropOnSameLine();
    void dropOntoOtherLine();
    void groupDrop();
    void lineDrop();
    // Puts a selection at the target positions (as the drops place it).
    void place(model::Selection& selection, bool moveEnvelope);

    GestureHost& m_host;
    KeyModifiers& m_modifiers;
    GestureState m_state;
    bool m_hoverCursor = false;  // a hover set the current cursor
    AutoScroll m_autoScroll;
    LONG m_autoScrollStep = 0;
};

}  // namespace nuv::interaction
