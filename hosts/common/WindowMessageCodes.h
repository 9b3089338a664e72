// What every toolkit host does to turn its input into the control's window
// messages, without the toolkit: the message of a button, the MK_ flags of
// the buttons and modifiers held, points and sizes packed into an lParam,
// the key data of a key message, and the virtual-key codes the public
// header leaves out.  Each host maps its own events onto these.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

namespace nuv::hosts {

struct WindowMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Virtual-key codes the public header leaves out (the platform's values).
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;

inline constexpr WPARAM SIZE_RESTORED = 0;

// A point as the 16-bit signed halves of an lParam (saturated, not wrapped).
LPARAM pointParam(int x, int y);
// A client size as the unsigned 16-bit halves of a WM_SIZE lParam (clamped).
LPARAM sizeParam(int width, int height);

// The MK_ flags of the buttons held and the modifiers down.
WPARAM mouseKeyFlags(bool leftHeld, bool rightHeld, bool shift, bool control);

enum class MouseButton { Left, Right };
// The message of a press, a release or a double click (the platform turns
// the second press of a double click into it: down, up, double click, up).
UINT buttonMessage(MouseButton button, bool down, bool doubleClick);

// The lParam of a key message: a repeat count of 1, bit 30 the previous
// key state (down for a key-up and for an auto-repeated key-down), bit 31
// the transition (set for a key-up).
LPARAM keyData(bool keyUp, bool autoRepeat);

// The virtual-key code of a letter or digit ('a' and 'A' are 'A'), 0 for
// any other character.
int virtualKeyOfCharacter(char32_t character);

}  // namespace nuv::hosts
