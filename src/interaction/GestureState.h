// What a mouse gesture keeps between messages.  Objects are held by
// reference, never by index: a host handler may delete or move lines and
// selections inside any event, and a held object that has left the control
// (detached) simply ends what it took part in.
#pragma once

#include "interaction/Snapping.h"
#include "model/Line.h"
#include "model/Selection.h"

#include <nuv/ComPtr.h>

#include <optional>
#include <vector>

namespace nuv::interaction {

// Line states of the pressed line.
enum LineState : int {
    kLineIdle = 0,
    kLinePressed = 1,
    kLineResizing = 4,
    kLineSelectionPressed = 7,
    kLineHeaderPressed = 8,
    kLineEnvelopeEditing = 10,
};

// The one selection a press put into an edit state of 2 or more.
struct SelectionEdit {
    ComPtr<model::Selection> selection;
    int zone = 0;            // edit state
    int64_t pressPosition = 0;  // XToPos at the press, unclamped
    LONG startAtPress = 0, endAtPress = 0, fadeInAtPress = 0, fadeOutAtPress = 0;
    bool editBegun = false;
    bool trimmingEnvelope = false;  // an edge drag in envelope mode: the envelope follows it
    LONG envelopePoint = -1;
};

// A grouped selection during a group drag.
struct GroupMember {
    ComPtr<model::Selection> selection;
    LONG originStart = 0, originEnd = 0;  // pixel columns at the first feedback frame
    LONG ghostStart = 0, ghostEnd = 0;
    LONG targetStart = 0, targetEnd = 0;
};

struct GestureState {
    bool buttonDown = false;
    bool envelopeGesture = false;  // right button in envelope mode
    POINT pressPoint{};
    POINT currentPoint{};
    bool firstFeedbackFrame = false;
    LONG selectionDragDepth = 0;
    LONG lineDragDepth = 0;
    bool dropRefused = false;
    bool thawed = false;  // one drag level given back while auto-scrolling
    bool externalDrag = false;  // the host drives the drag from outside: the cursor is the host's
    bool everDragged = false;   // an external drag started since the last MouseUpOut

    // ---- the pressed line ----
    ComPtr<model::Line> pressedLine;
    int lineState = kLineIdle;
    LONG pressY = 0;
    LONG heightAtPress = 0;
    SelectionEdit edit;

    // ---- selection drag ----
    ComPtr<model::Selection> dragged;
    ComPtr<model::Line> sourceLine;
    ComPtr<model::Line> targetLine;
    LONG targetStart = 0, targetEnd = 0;  // positions
    LONG bandTop = 0, bandBottom = 0;     // pixels of the target line
    LONG originX = 0, originStart = 0, originEnd = 0;
    LONG ghostStart = 0, ghostEnd = 0;
    std::vector<GroupMember> group;  // empty for a single drag

    // ---- snapping: the gesture's targets, the position an edge snapped to ----
    SnapTargets snapTargets;
    std::optional<LONG> snapGuide;
    LONG groupSnapDx = 0;  // columns a snapped group drag moves beyond the pointer

    // ---- line drag ----
    LONG lineDragTarget = -1;
    LONG insertionY = 0;

    bool movedEnough() const
    {
        const LONG dx = currentPoint.x - pressPoint.x, dy = currentPoint.y - pressPoint.y;
        return dx >= 2 || dx <= -2 || dy >= 2 || dy <= -2;
    }
    bool dragging() const { return selectionDragDepth > 0 || lineDragDepth > 0; }
};

}  // namespace nuv::interaction
