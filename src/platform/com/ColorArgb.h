// Colours as the drawing and the stored selections keep them: opaque
// 0xAARRGGBB, from the platform's 0x00BBGGRR.
#pragma once

#include <nuv/ComInterfaces.h>

namespace nuv::com {

constexpr DWORD argbFromColorRef(COLORREF c)
{
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Resolves an OLE_COLOR (system colours included) now; a colour that cannot
// be resolved gives opaque black.
inline DWORD argbFromOleColor(OLE_COLOR color)
{
    COLORREF resolved = 0;
    if (FAILED(OleTranslateColor(color, nullptr, &resolved)))
        resolved = 0;
    return argbFromColorRef(resolved);
}

}  // namespace nuv::com
