// Small helpers shared by the automation members of the selection and the
// line: out-argument checks, string copies at the BSTR boundary, colour
// arithmetic and 32-bit saturation.
#pragma once

#include "platform/com/OutValue.h"

#include <nuv/ComInterfaces.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

namespace nuv::model {

using nuv::com::readValue;

// A new BSTR copy of text for an out-argument.
inline HRESULT copyString(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!copy)
        return E_OUTOFMEMORY;
    *out = copy;
    return S_OK;
}

// Stores a copy of a BSTR (null is the empty string); the field is unchanged
// when the copy cannot be made.
inline HRESULT storeString(std::u16string& field, BSTR value)
{
    try {
        std::u16string copy(value ? value : u"", value ? SysStringLen(value) : 0);
        field.swap(copy);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::length_error&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

inline LONG saturateToLong(int64_t value)
{
    if (value > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (value < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

inline LONG saturateToLong(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<LONG>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

// A plain RGB colour with delta added to each of its red, green and blue
// bytes, clamped to 0 ... 255.
inline COLORREF shiftChannels(COLORREF color, int delta)
{
    auto shift = [delta](BYTE channel) {
        const int v = channel + delta;
        return static_cast<BYTE>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    return RGB(shift(GetRValue(color)), shift(GetGValue(color)), shift(GetBValue(color)));
}

// An OLE_COLOR resolved now and stored as opaque 0xAARRGGBB; a colour that
// cannot be resolved gives opaque black.
inline DWORD opaqueArgb(OLE_COLOR color)
{
    COLORREF resolved = 0;
    if (FAILED(OleTranslateColor(color, nullptr, &resolved)))
        resolved = 0;
    return 0xFF000000u | (DWORD{GetRValue(resolved)} << 16) | (DWORD{GetGValue(resolved)} << 8) |
           DWORD{GetBValue(resolved)};
}

}  // namespace nuv::model
