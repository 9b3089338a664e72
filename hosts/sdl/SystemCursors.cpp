#include "SystemCursors.h"

namespace nuv::sdlhost {

SDL_SystemCursor systemCursorFor(int resourceId)
{
    switch (resourceId) {
    case 220: return SDL_SYSTEM_CURSOR_HAND;       // pointing hand
    case 106:                                      // two-headed arrow with a bar
    case 204:                                      // two-headed arrow
    case 206:                                      // arrow to the left against a bar
    case 207: return SDL_SYSTEM_CURSOR_SIZEWE;     // arrow to the right against a bar
    case 205: return SDL_SYSTEM_CURSOR_SIZEALL;    // four-way move
    case 266: return SDL_SYSTEM_CURSOR_SIZENS;     // vertical two-headed arrow
    case 213: return SDL_SYSTEM_CURSOR_NO;         // no entry
    case 268:                                      // arrow with a dotted box (move)
    case 271: return SDL_SYSTEM_CURSOR_SIZEALL;    // the same with a plus (copy)
    case 282: return SDL_SYSTEM_CURSOR_CROSSHAIR;  // envelope point
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

SystemCursors::~SystemCursors()
{
    for (SDL_Cursor* cursor : m_cursors)
        if (cursor)
            SDL_FreeCursor(cursor);
}

void SystemCursors::show(int resourceId)
{
    const SDL_SystemCursor id = systemCursorFor(resourceId);
    SDL_Cursor*& cursor = m_cursors[id];
    if (!cursor)
        cursor = SDL_CreateSystemCursor(id);
    if (cursor)
        SDL_SetCursor(cursor);
}

}  // namespace nuv::sdlhost
