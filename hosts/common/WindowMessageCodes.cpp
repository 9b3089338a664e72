/*
 * Packs coordinates, held buttons and key states into the bit layouts that window messages carry.
 * The functions keep no state and do not depend on each other.
 */
#include "WindowMessageCodes.h"

#include <algorithm>

namespace nuv::hosts {

// Without the clamp an x of 40000 would read back as -25536 from its signed half; here it stays at
// 32767.
LPARAM pointParam(int x, int y)
{
    const auto clamp16 = [](int v) { return std::clamp(v, -32768, 32767); };
    return MAKELPARAM(clamp16(x), clamp16(y));
}

LPARAM sizeParam(int width, int height)
{
    return MAKELPARAM(std::clamp(width, 0, 0xFFFF), std::clamp(height, 0, 0xFFFF));
}

WPARAM mouseKeyFlags(bool leftHeld, bool rightHeld, bool shift, bool control)
{
    WPARAM flags = 0;
    if (leftHeld)
        flags |= MK_LBUTTON;
    if (rightHeld)
        flags |= MK_RBUTTON;
    if (shift)
        flags |= MK_SHIFT;
    if (control)
        flags |= MK_CONTROL;
    return flags;
}

// doubleClick is tested first, so down is ignored when it is set.
UINT buttonMessage(MouseButton button, bool down, bool doubleClick)
{
    if (button == MouseButton::Left)
        return doubleClick ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    return doubleClick ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
}

// The low 32 bits are 1 for a first press, 0x40000001 for a repeat and 0xC0000001 for a release,
// where autoRepeat does not matter.
LPARAM keyData(bool keyUp, bool autoRepeat)
{
    LPARAM data = 1;
    if (keyUp)
        data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    else if (autoRepeat)
        data |= LPARAM{1} << 30;
    return data;
}

int virtualKeyOfCharacter(char32_t character)
{
    if (character >= U'a' && character <= U'z')
        return 'A' + static_cast<int>(character - U'a');
    if (character >= U'A' && character <= U'Z')
        return static_cast<int>(character);
    if (character >= U'0' && character <= U'9')
        return static_cast<int>(character);
    return 0;
}

}  // namespace nuv::hosts
