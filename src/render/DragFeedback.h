// The feedback of a selection, group or line drag, drawn over the frozen
// picture by every feedback frame.  The drag gestures decide the places
// (target line, ghost, refusal) and leave them in a DragFeedbackState; this
// file only draws from it.
//
// Coordinates are client pixels.  Line tops and bottoms are the lines'
// stored screen rectangles (the ones hit testing uses), whose origin is the
// frame rectangle's corner before the outer inset: the ghost's +5 (+4 with
// bsNone) below the target line's top makes up for that inset.
#pragma once

#include "platform/gfx/Canvas.h"
#include "render/CursorFrame.h"

#include <nuv/WindowSite.h>

#include <optional>
#include <vector>

namespace nuv::render {

struct DragFeedbackState {
    enum class Kind { none, selection, group, line };
    Kind kind = Kind::none;

    // ---- selection drag ----
    // The columns the dragged selection would occupy, and those it had before
    // the drag (where the ghost stays while the drop is refused).
    int ghostStart = 0;
    int ghostEnd = 0;
    int originStart = 0;
    int originEnd = 0;
    // The target line's top and bottom.
    int bandTop = 0;
    int bandBottom = 0;
    bool refused = false;

    // ---- group drag ----
    // One outline per grouped selection of the visible lines, at its columns
    // before the drag; all move by dx, the pointer's horizontal movement.
    struct Outline {
        int startX = 0;
        int endX = 0;
        int lineTop = 0;
        int lineBottom = 0;
    };
    std::vector<Outline> outlines;
    int dx = 0;

    // ---- line drag ----
    // The row of the insertion mark: the top edge of the line under the
    // pointer, the bottom edge of the last visible line, or the dragged
    // line's own top while the place is refused.
    int insertionY = 0;

    // ---- pointer ----
    // The pointer moved far enough to show the drag pointer: 2 pixels from
    // the press point for a selection drag, any movement for a group drag.
    bool movedEnough = false;
    bool copy = false;         // the drop will copy

    // ---- snapping ----
    // The position a dragged edge snapped to: its guide is drawn over the lines.
    std::optional<LONG> snapGuide;

    bool active() const { return kind != Kind::none; }
};

// The colours and settings the feedback is drawn with.
struct DragFeedbackLook {
    gfx::Argb guideColour = 0;          // SelCursorColor
    gfx::Argb groupForeground = 0;      // system colour 20 (button highlight)
    gfx::Argb groupBackground = 0;      // system colour 21 (dark shadow)
    BorderStyle borderStyle = bsLowered;
    CursorType cursorType = scsScale;
    LONG chamfer = 6;
    gfx::Argb snapGuideColour = 0;      // CursorColor
};

// Draws the feedback of state and returns the rectangles it touched (thin
// bands around each shape, so that the next frame restores little).
std::vector<gfx::Rect> drawDragFeedback(gfx::Canvas& canvas, const CursorFrame& frame, const DragFeedbackState& state,
                           const DragFeedbackLook& look);

// The pointer the drag shows: 213 refused, 271 copying, 268 moving (always
// 268 for a line drag); none before a selection or group drag has moved
// enough, and none without a drag.
std::optional<CursorId> dragPointerCursor(const DragFeedbackState& state);

}  // namespace nuv::render
