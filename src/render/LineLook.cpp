/*
 * Derives header and body box styles from the control's border style and condenses the system
 * colours into one number, so that comparing two LineLook values notices a change of either.
 */
#include "render/LineLook.h"

#include <nuv/ComInterfaces.h>

namespace nuv::render {

BorderStyle headerBoxStyle(BorderStyle controlStyle)
{
    switch (controlStyle) {
    case bsSingle: return bsSingle;
    case bsRaised: return bsLowered;
    default: return bsRaised;  // bsNone, bsLowered and values outside the enumeration
    }
}

BorderStyle bodyBoxStyle(BorderStyle controlStyle)
{
    switch (controlStyle) {
    // Without a frame bodyInset() is 0, so the time axis starts one pixel further left.
    case bsSingle: return bsNone;
    case bsRaised: return bsRaised;
    default: return bsLowered;
    }
}

uint64_t systemColourDigest()
{
    uint64_t digest = 1469598103934665603ull;  // FNV-1a over the table
    for (int index = 0; index < SYSTEM_COLOR_COUNT; ++index) {
        const COLORREF colour = GetSysColor(index);
        for (int shift = 0; shift < 32; shift += 8) {
            digest ^= (colour >> shift) & 0xFF;
            digest *= 1099511628211ull;
        }
    }
    return digest;
}

}  // namespace nuv::render
