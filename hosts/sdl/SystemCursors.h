// The control's cursors by resource id, shown as the nearest SDL system
// cursor.  SDL has no arrows against a bar or dotted boxes; those take the
// system shape that says the same thing (a horizontal resize, a move).
#pragma once

#include <SDL.h>

#include <array>

namespace nuv::sdlhost {

// The system cursor for a resource id; unknown ids and 0 are the arrow.
SDL_SystemCursor systemCursorFor(int resourceId);

// Creates each system cursor once, on first use, and frees them at the end.
// UI thread only.
class SystemCursors {
public:
    SystemCursors() = default;
    SystemCursors(const SystemCursors&) = delete;
    SystemCursors& operator=(const SystemCursors&) = delete;
    ~SystemCursors();

    // Shows the cursor for the resource id.
    void show(int resourceId);

private:
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> m_cursors{};
};

}  // namespace nuv::sdlhost
