/*
 * Resolves a caller's VARIANT to the value behind it, reads that value as an integer or converts
 * it, and writes numbers back into storage of a given VARTYPE. valueView runs first and yields a
 * shallow view, which integerOf and convert then read. storeInteger and storeReal go the other
 * way, copying bytes into a VARIANT field or a referenced variable. The two comparison functions
 * supply the name order that DispatchIndex sorts and searches by. No state is kept between calls.
 */
#include "platform/com/DispatchArgs.h"

#include "platform/com/VariantConversion.h"

#include <cstring>

namespace nuv::com::detail {
namespace {

char16_t foldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

HRESULT valueView(const VARIANT& arg, VARIANT& view)
{
    const VARIANT* current = &arg;
    // VT_BYREF|VT_VARIANT may point at a VARIANT that is itself a reference;
    // two levels are as deep as callers nest them.
    for (int depth = 0; depth < 3; ++depth) {
        // Two VT_BYREF|VT_VARIANT hops use up passes 0 and 1, and pass 2 can still read a plain
        // value or a typed reference. A third such hop ends the loop with DISP_E_TYPEMISMATCH,
        // which also stops a VARIANT that refers to itself.
        if (!(current->vt & VT_BYREF)) {
            view = *current;
            return S_OK;
        }
        if (!current->byref)
            return E_POINTER;
        const VARTYPE vt = current->vt & ~VT_BYREF;
        if (vt == VT_VARIANT) {
            current = current->pvarVal;
            continue;
        }
        view = VARIANT{};
        view.vt = vt;
        if (vt & VT_ARRAY) {
            view.parray = *current->pparray;
            return S_OK;
        }
        const std::size_t size = valueSizeOf(vt);
        if (size == 0)
            return DISP_E_TYPEMISMATCH;
        // The scalar and pointer members of the union share one address, so copying size bytes to
        // llVal fills whichever member vt selects.
        std::memcpy(&view.llVal, current->byref, size);
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

bool isMissing(const VARIANT& arg) { return arg.vt == VT_ERROR && arg.scode == DISP_E_PARAMNOTFOUND; }

bool integerOf(const VARIANT& view, int64_t& value, bool& overflow)
{
    overflow = false;
    switch (view.vt) {
    case VT_I1:
        // CHAR may be unsigned, depending on compiler settings; the cast keeps 0xFF reading as -1.
        value = static_cast<signed char>(view.cVal);
        return true;
    case VT_UI1:
        value = view.bVal;
        return true;
    case VT_I2:
        value = view.iVal;
        return true;
    case VT_BOOL:
        value = view.boolVal;
        return true;
    case VT_UI2:
        value = view.uiVal;
        return true;
    case VT_I4:
        value = view.lVal;
        return true;
    case VT_INT:
        value = view.intVal;
        return true;
    case VT_UI4:
        value = view.ulVal;
        return true;
    case VT_UINT:
        value = view.uintVal;
        return true;
    case VT_I8:
        value = view.llVal;
        return true;
    case VT_UI8:
        // The function still returns true on overflow, so a caller has to test both results:
        // 0xFFFFFFFFFFFFFFFF gives value -1 with overflow set.
        overflow = view.ullVal > static_cast<ULONGLONG>(INT64_MAX);
        value = static_cast<int64_t>(view.ullVal);
        return true;
    default:
        return false;
    }
}

HRESULT conversionFailure(HRESULT hr) { return hr == E_OUTOFMEMORY ? hr : DISP_E_TYPEMISMATCH; }

HRESULT convert(const VARIANT& view, VARTYPE vt, VARIANT& out)
{
    // VariantChangeType clears its destination, so out must hold a valid VARIANT beforehand. On
    // success the caller owns out and has to clear it.
    VariantInit(&out);
    const HRESULT hr = VariantChangeType(&out, &view, 0, vt);
    if (FAILED(hr)) {
        VariantClear(&out);
        return conversionFailure(hr);
    }
    return S_OK;
}

void storeInteger(VARTYPE vt, void* storage, int64_t value)
{
    // Writes exactly the width of the typed value, needs no alignment and leaves neighbouring
    // bytes alone. Narrowing keeps the low bits, so 300 stored as VT_UI1 becomes 44.
    auto put = [storage](auto typed) { std::memcpy(storage, &typed, sizeof(typed)); };
    switch (vt) {
    case VT_I1:
        put(static_cast<int8_t>(value));
        break;
    case VT_UI1:
        put(static_cast<uint8_t>(value));
        break;
    case VT_I2:
    case VT_BOOL:
        put(static_cast<int16_t>(value));
        break;
    case VT_UI2:
        put(static_cast<uint16_t>(value));
        break;
    case VT_I4:
    case VT_INT:
        put(static_cast<int32_t>(value));
        break;
    case VT_UI4:
    case VT_UINT:
        put(static_cast<uint32_t>(value));
        break;
    case VT_I8:
        put(value);
        break;
    case VT_UI8:
        put(static_cast<uint64_t>(value));
        break;
    case VT_R4:
        put(static_cast<float>(value));
        break;
    case VT_R8:
    case VT_DATE:
        put(static_cast<double>(value));
        break;
    default:
        break;
    }
}

void storeReal(VARTYPE vt, void* storage, double value)
{
    if (vt == VT_R4) {
        const float narrow = static_cast<float>(value);
        std::memcpy(storage, &narrow, sizeof(narrow));
    } else if (vt == VT_R8 || vt == VT_DATE) {
        std::memcpy(storage, &value, sizeof(value));
    }
}

void* scalarField(VARIANT& v) { return &v.llVal; }

VARTYPE arrayElementType(SAFEARRAY* array, VARTYPE fallback)
{
    VARTYPE vt = VT_EMPTY;
    if (array && SUCCEEDED(SafeArrayGetVartype(array, &vt)) && vt != VT_EMPTY)
        return vt;
    return fallback;
}

int compareNameNoCase(const OLECHAR* wide, const char* ascii)
{
    for (;; ++wide, ++ascii) {
        const char16_t a = foldAscii(*wide);
        // Without the unsigned char step a negative char would sign-extend: 0xE9 would compare as
        // 0xFFE9.
        const char16_t b = foldAscii(static_cast<unsigned char>(*ascii));
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

// Has to order names exactly as compareNameNoCase does, because DispatchIndex sorts with this one
// and searches with the other.
int compareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const char16_t x = foldAscii(static_cast<unsigned char>(*a));
        const char16_t y = foldAscii(static_cast<unsigned char>(*b));
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

}  // namespace nuv::com::detail
