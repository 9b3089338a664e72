/*
 * Resolves the colour through OleTranslateColor with no palette, then converts the COLORREF to
 * ARGB.
 */
#include "render/Colors.h"

namespace nuv::render {

gfx::Argb argbFromOleColor(OLE_COLOR colour)
{
    COLORREF resolved = 0;
    if (FAILED(OleTranslateColor(colour, nullptr, &resolved)))
        resolved = 0;
    return argbFromColorRef(resolved);
}

}  // namespace nuv::render
