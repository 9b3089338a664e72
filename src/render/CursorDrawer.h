// The scale's selection cursor (a point or the two ends of a range) and the
// guide lines of a selection edge or fade handle being dragged.
#pragma once

#include "model/EditState.h"
#include "platform/gfx/Canvas.h"
#include "render/CursorFrame.h"

#include <optional>
#include <span>

namespace nuv::render {

// StartSelect == EndSelect: a line from t + 1 and a head within x0 ... R in
// pointColour.  Otherwise, in rangeColour, a line and a right-pointing flag
// at the lower end and a line and a left-pointing flag at the upper end.
// Only visible columns are drawn.
void drawScaleCursor(gfx::Canvas& canvas, const CursorFrame& frame, LONG startSelect, LONG endSelect,
                     gfx::Argb pointColour, gfx::Argb rangeColour);

// What the guides of one selection of the selected line are drawn from.
struct EditGuideSource {
    LONG startPos = 0;
    LONG endPos = 0;
    LONG fadeInLen = 0;
    LONG fadeOutLen = 0;
    bool fadeEnabled = false;
    // Edges and fade handles have a guide; other states draw nothing.
    model::EditState editState = model::EditState::none;
};

// The column of a selection's guide, or none for an edit state without one
// (and for fade handles while fades are off).  Fade guides are limited to at
// most x(EndPos) - 1, then to at least x(StartPos).
std::optional<LONG> editGuideColumn(const CursorFrame& frame, const EditGuideSource& selection);

// Each guide from the frame's top t to the cursor bottom in colour, where visible.
void drawEditGuides(gfx::Canvas& canvas, const CursorFrame& frame, std::span<const EditGuideSource> selections,
                    gfx::Argb colour);

}  // namespace nuv::render
