// A scroll bar in the control's look: a trough, two arrow buttons with their
// glyphs and the thumb; the held arrow or thumb drawn pressed and a held
// track part filled black.
#pragma once

#include "platform/gfx/Canvas.h"
#include "render/Primitives.h"
#include "render/ScrollBarGeometry.h"

namespace nuv::render {

struct ScrollBarLook {
    gfx::Argb face = 0;     // the scale's BackColor
    gfx::Argb trough = 0;   // face lightened by 15 per channel
    gfx::Argb frame = 0;    // button frames
    BorderStyle buttonStyle = bsRaised;
    bool raisedBorder = false;  // the control's BorderStyle is bsRaised: a lowered trough
    BoxEdges edges;
};

// The look for a control: buttons bsSingle when its BorderStyle is bsSingle,
// else raised; their frame the button shadow colour when raised, else the
// control's BorderColor.
ScrollBarLook scrollBarLook(BorderStyle controlBorderStyle, gfx::Argb face, gfx::Argb controlBorderColour,
                            gfx::Argb buttonShadow, const BoxEdges& edges);

// Draws the bar.  thumbShown is where the thumb is drawn (moved while it is
// dragged); storedThumb is the thumb of the last drawing before the drag,
// which splits the track.
void drawScrollBar(gfx::Canvas& canvas, const ScrollBarParts& parts, const ScrollBarLook& look, ScrollBarHold hold,
                   const gfx::Rect& thumbShown, const gfx::Rect& storedThumb);

}  // namespace nuv::render
