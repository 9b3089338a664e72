// SDL input as the control's window messages.  The translator keeps the
// mouse buttons it has seen go down, so the MK_ flags of each message say
// what was held when that event happened, not when it is handled.
#pragma once

#include "WindowMessageCodes.h"

#include <nuv/NuvAudioTimeLines.h>

#include <SDL.h>

#include <vector>

namespace nuv::sdlhost {

// The toolkit-free pieces, shared with the other hosts.
using hosts::WindowMessage;
using hosts::VK_SPACE;
using hosts::VK_INSERT;
using hosts::VK_MENU;
using hosts::VK_F1;
using hosts::VK_ADD;
using hosts::VK_SUBTRACT;
using hosts::SIZE_RESTORED;
using hosts::pointParam;

// The virtual-key code of an SDL key, 0 when it has none.
int virtualKeyOf(SDL_Keycode key);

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
