// SDL input as the control's window messages.  The translator keeps the
// mouse buttons it has seen go down, so the MK_ flags of each message say
// what was held when that event happened, not when it is handled.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <SDL.h>

#include <vector>

namespace nuv::sdlhost {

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

// The virtual-key code of an SDL key, 0 when it has none.
int virtualKeyOf(SDL_Keycode key);

// A point as the 16-bit signed halves of an lParam (saturated, not wrapped).
LPARAM pointParam(int x, int y);

class MessageTranslator {
public:
    // The messages one SDL event makes (none for events the control does not take).
    // modifiers is the keyboard state (SDL_GetModState) at the event.
    std::vector<WindowMessage> translate(const SDL_Event& event, SDL_Keymod modifiers);

    // The MK_ flags of the buttons held and the modifiers given.
    WPARAM mouseKeyFlags(SDL_Keymod modifiers) const;

private:
    bool m_left = false;
    bool m_right = false;
};

}  // namespace nuv::sdlhost
