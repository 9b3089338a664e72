/*
 * Turns one SDL event into at most one window message, with the event type choosing how the two
 * parameters are packed. Button events update the held-button flags that later mouse messages also
 * report, so events must pass through the same translator in the order they happened. Key events
 * use the stateless key lookup instead. Unhandled events give an empty vector.
 */
#include "WindowMessages.h"

#include <algorithm>

namespace nuv::sdlhost {

int virtualKeyOf(SDL_Keycode key)
{
    // SDL's keycodes of letters and digits are their characters.
    if (const int letterOrDigit = hosts::virtualKeyOfCharacter(static_cast<char32_t>(key)); letterOrDigit != 0)
        return letterOrDigit;
    // SDL numbers F1 to F12 consecutively, so the offset carries over: SDLK_F5 gives VK_F1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    // Left and right modifier keys share one code, so the message does not tell the sides apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    default: return 0;
    }
}

WPARAM MessageTranslator::mouseKeyFlags(SDL_Keymod modifiers) const
{
    // Each KMOD mask covers both the left and the right key.
    return hosts::mouseKeyFlags(m_left, m_right, modifiers & KMOD_SHIFT, modifiers & KMOD_CTRL);
}

std::vector<WindowMessage> MessageTranslator::translate(const SDL_Event& event, SDL_Keymod modifiers)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return {{WM_MOUSEMOVE, mouseKeyFlags(modifiers), pointParam(event.motion.x, event.motion.y)}};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const bool left = event.button.button == SDL_BUTTON_LEFT;
        // Other buttons leave before the assignment below, which would otherwise record them as
        // the right button.
        if (!left && event.button.button != SDL_BUTTON_RIGHT)
            return {};
        (left ? m_left : m_right) = down;
        // The platform turns the second press of a double click into a
        // double-click message (down, up, double click, up); a third press is
        // an ordinary one again.
        const bool doubleClick = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
        const UINT message =
            hosts::buttonMessage(left ? hosts::MouseButton::Left : hosts::MouseButton::Right, down, doubleClick);
        // The flags are read after the update, so a press includes its own button and a release
        // does not.
        return {{message, mouseKeyFlags(modifiers), pointParam(event.button.x, event.button.y)}};
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const int key = virtualKeyOf(event.key.keysym.sym);
        // Zero means no mapping, so the key is dropped.
        if (key == 0)
            return {};
        const LPARAM keyData = hosts::keyData(event.type == SDL_KEYUP, event.key.repeat != 0);
        return {{event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key), keyData}};
    }
    case SDL_WINDOWEVENT:
        // SDL sends this for resizes by the user and by the program; also handling
        // SDL_WINDOWEVENT_RESIZED would report user resizes twice.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            return {{WM_SIZE, SIZE_RESTORED, hosts::sizeParam(event.window.data1, event.window.data2)}};
        }
        return {};
    default:
        return {};
    }
}

}  // namespace nuv::sdlhost
