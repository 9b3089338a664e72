// The host's own pictures in the demo's window, drawn with cairo and Pango
// like the tips: the status line below the control and the panels over it
// (the key help, a message).
#pragma once

#include "ToolTipPicture.h"

#include <string>

namespace nuv::sdlhost {

enum class Tone { Plain, Alert };

// A bar width x height with the text on one line, cut with an ellipsis when
// it is too long; an alert shows on red.
TipPicture drawStatusBar(const std::string& text, int width, int height, Tone tone);

// A framed panel with a bold title over the text (lines separated by
// '\n'), at most maxWidth wide.
TipPicture drawPanel(const std::string& title, const std::string& text, int maxWidth, Tone tone);

}  // namespace nuv::sdlhost
