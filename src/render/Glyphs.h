// The control's own small bitmaps, drawn to the look the glyphs describe.
#pragma once

#include "platform/gfx/Surface.h"

namespace nuv::render {

// The check mark of a line's check box, 11 x 11: the mark in white on black
// (combined with OR) and in black on white (combined with AND); the two
// passes leave a black mark and the box around it untouched.
inline constexpr int kCheckMarkSize = 11;
const gfx::Surface& checkMarkWhiteOnBlack();
const gfx::Surface& checkMarkBlackOnWhite();

}  // namespace nuv::render
