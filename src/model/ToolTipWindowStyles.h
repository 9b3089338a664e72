// The window a model object's tooltip is shown in.
#pragma once

#include <nuv/WindowSite.h>

namespace nuv::model {

// A rectangle tip is topmost, shows even while the control is inactive and
// belongs to the control's window; a balloon belongs to no window.
inline ToolTipWindowStyle toolTipWindowStyle(bool rectangle)
{
    ToolTipWindowStyle style;
    if (!rectangle) {
        style.exStyle = 0;
        style.style = WS_POPUP | TTS_NOPREFIX | TTS_BALLOON;
        style.ownedByControl = false;
    } else {
        style.exStyle = WS_EX_TOPMOST;
        style.style = WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP;
        style.ownedByControl = true;
    }
    return style;
}

}  // namespace nuv::model
