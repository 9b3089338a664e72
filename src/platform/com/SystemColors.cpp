// The system-colour table behind GetSysColor and OleTranslateColor.  It starts
// with a light desktop scheme; a host that follows a theme replaces entries
// with SetSysColors, from any thread (each entry is an atomic).
#include <nuv/ComInterfaces.h>

#include <array>
#include <atomic>

namespace {

constexpr std::array<COLORREF, SYSTEM_COLOR_COUNT> kDefaultScheme = {
    RGB(200, 200, 200),  //  0 scroll bar
    RGB(0, 0, 0),        //  1 desktop background
    RGB(153, 180, 209),  //  2 active caption
    RGB(191, 205, 219),  //  3 inactive caption
    RGB(240, 240, 240),  //  4 menu
    RGB(255, 255, 255),  //  5 window
    RGB(100, 100, 100),  //  6 window frame
    RGB(0, 0, 0),        //  7 menu text
    RGB(0, 0, 0),        //  8 window text
    RGB(0, 0, 0),        //  9 caption text
    RGB(180, 180, 180),  // 10 active border
    RGB(244, 247, 252),  // 11 inactive border
    RGB(171, 171, 171),  // 12 application workspace
    RGB(0, 120, 215),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(240, 240, 240),  // 15 button face
    RGB(160, 160, 160),  // 16 button shadow
    RGB(109, 109, 109),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(0, 0, 0),        // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(105, 105, 105),  // 21 3D dark shadow
    RGB(227, 227, 227),  // 22 3D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(0, 0, 0),        // 25 (unused index)
    RGB(0, 102, 204),    // 26 hot-tracked item
    RGB(185, 209, 234),  // 27 active caption gradient
    RGB(215, 228, 242),  // 28 inactive caption gradient
    RGB(0, 120, 215),    // 29 menu highlight
    RGB(240, 240, 240),  // 30 menu bar
};

struct ColorTable {
    ColorTable()
    {
        for (int i = 0; i < SYSTEM_COLOR_COUNT; ++i)
            entries[i].store(kDefaultScheme[i], std::memory_order_relaxed);
    }
    std::array<std::atomic<COLORREF>, SYSTEM_COLOR_COUNT> entries;
};

std::array<std::atomic<COLORREF>, SYSTEM_COLOR_COUNT>& table()
{
    static ColorTable colors;
    return colors.entries;
}

}  // namespace

COLORREF GetSysColor(int nIndex)
{
    if (nIndex < 0 || nIndex >= SYSTEM_COLOR_COUNT)
        return 0;
    return table()[nIndex].load(std::memory_order_relaxed);
}

// All or nothing: an invalid index changes no entry.
BOOL SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues)
{
    if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues)))
        return FALSE;
    for (int i = 0; i < cElements; ++i)
        if (lpaElements[i] < 0 || lpaElements[i] >= SYSTEM_COLOR_COUNT)
            return FALSE;
    for (int i = 0; i < cElements; ++i)
        table()[lpaElements[i]].store(lpaRgbValues[i] & 0x00FFFFFF, std::memory_order_relaxed);
    return TRUE;
}

// The high byte says what the colour is: 0x00 RGB, 0x80 a system colour
// (index in the low 16 bits), 0x01 a palette index and 0x02 a palette-relative
// RGB.  Without palettes the latter two are their low 24 bits.
HRESULT OleTranslateColor(OLE_COLOR clr, void*, COLORREF* lpcolorref)
{
    COLORREF result = 0;
    switch (clr >> 24) {
    case 0x00:
        result = clr;
        break;
    case 0x80: {
        const unsigned index = clr & 0xFFFF;
        if (index >= SYSTEM_COLOR_COUNT)
            return E_INVALIDARG;
        result = GetSysColor(static_cast<int>(index));
        break;
    }
    case 0x01:
    case 0x02:
        result = clr & 0x00FFFFFF;
        break;
    default:
        return E_INVALIDARG;
    }
    if (lpcolorref)
        *lpcolorref = result;
    return S_OK;
}
