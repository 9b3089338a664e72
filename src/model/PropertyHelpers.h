// Small helpers shared by the automation members of the selection and the
// line: out-argument checks, string copies at the BSTR boundary, colour
// arithmetic and 32-bit saturation.
#pragma once

#include "platform/com/OutValue.h"
#include "platform/com/Saturation.h"

#include <nuv/ComInterfaces.h>
#include <nuv/ComTypes.h>

#include <new>
#include <stdexcept>
#include <string>

namespace nuv::model {

using nuv::com::writeOut;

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

using com::saturateToLong;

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

}  // namespace nuv::model
