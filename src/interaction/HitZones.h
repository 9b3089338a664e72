// Hit zones of lines and selections: pure functions over the rectangles the
// last frame stored and the pixel columns ViewGeometry maps positions to.
// Rectangles are half-open (right and bottom excluded), as the frame stores them.
#pragma once

#include "model/EditState.h"

#include <nuv/WindowSite.h>

namespace nuv::interaction {

// Zones of a line; the values are the line states they start.
enum LineZone : int { kLineOutside = 0, kLineBody = 1, kLineResize = 4, kLineHeader = 8 };

// Zones of a selection are its edit states.
using model::EditState;

inline bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The line's zone at p: the lowest three rows resize (when allowed), the
// header up to bodyLeft, the rest of the rectangle is the body.
int lineZone(const RECT& lineRect, LONG bodyLeft, bool resizeAllowed, POINT p);

// The header rectangle the press and the hover test: inside the line's
// frame edge, up to the body's left.
RECT lineHeaderRect(const RECT& lineRect, LONG bodyLeft);

// The columns of one selection under the current view (unclamped).
struct SelectionColumns {
    LONG start = 0;    // PosToX(StartPos)
    LONG end = 0;      // PosToX(EndPos)
    LONG fadeIn = 0;   // PosToX(StartPos + FadeInLen)
    LONG fadeOut = 0;  // PosToX(EndPos - FadeOutLen)
    bool fadeEnabled = false;
};

// The body rectangle of a selection on a line: the line rectangle with its
// top and bottom raised to at least the scale band's bottom, then
// (l + headerLen + 4, top + 1, r - 1, bottom - 1).
RECT selectionBodyRect(const RECT& lineRect, LONG headerLen, LONG scaleHeight);

// Zone 1 (in the line, nothing of the selection) to 6 for p, envelope points aside.
EditState selectionZone(const RECT& body, const SelectionColumns& columns, POINT p);

// The cursor resource shown for a selection zone; 0 for zones without one.
CursorId cursorForSelectionZone(EditState zone);

}  // namespace nuv::interaction
