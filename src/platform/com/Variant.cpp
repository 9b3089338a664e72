// VARIANT life cycle (init, clear, deep copy, dereferencing copy).  The
// conversions of VariantChangeType live in VariantConversion.cpp.
#include "platform/com/VariantConversion.h"

#include <cstring>

namespace nuv::com {

// Splits the tag into a base type and flag bits. VT_ARRAY and VT_BYREF may be combined, any other
// flag bit is refused, and VT_EMPTY and VT_NULL take no flags. VariantClear and both copy
// functions ask this before they read the union.
bool isValidVariantType(VARTYPE vt)
{
    const VARTYPE base = vt & VT_TYPEMASK;
    const VARTYPE flags = vt & ~VT_TYPEMASK;
    if (flags & ~(VT_ARRAY | VT_BYREF))
        return false;
    switch (base) {
    case VT_EMPTY:
    case VT_NULL:
        return flags == 0;
    case VT_VARIANT:
        return flags != 0;  // a variant holds a variant only by reference or in an array
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
        return true;
    default:
        return false;
    }
}

// Takes a bare type: a tag that still carries VT_ARRAY or VT_BYREF matches no case and gives 0,
// which dereferenceVariant treats as a bad type.
ULONG valueSizeOf(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        return 8;
    case VT_BSTR:
        return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return sizeof(IUnknown*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

// Makes *view a by-value look at src without taking ownership: strings, arrays and interfaces
// still belong to the source. The view must not be cleared or outlive the source; copyVariantValue
// turns it into an owned value.
HRESULT dereferenceVariant(const VARIANT& src, VARIANT* view)
{
    *view = src;
    if (!(src.vt & VT_BYREF))
        return S_OK;
    if (!src.byref)
        return E_INVALIDARG;
    const VARTYPE base = src.vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        const VARIANT& inner = *src.pvarVal;
        if (inner.vt == (VT_VARIANT | VT_BYREF))
            return E_INVALIDARG;  // one level of indirection only
        if (!isValidVariantType(inner.vt))
            return DISP_E_BADVARTYPE;
        // Recurses at most once, since the inner variant was just shown not to be a plain
        // VT_VARIANT reference; it may still refer to a scalar or an array.
        return dereferenceVariant(inner, view);
    }
    // Drops the shallow copy made above, so that a narrow value such as a VT_UI1 leaves the rest
    // of the union zero.
    std::memset(view, 0, sizeof(VARIANT));
    view->vt = base;
    if (base & VT_ARRAY) {
        view->parray = *src.pparray;
        return S_OK;
    }
    const ULONG size = valueSizeOf(base);
    if (size == 0)
        return DISP_E_BADVARTYPE;
    std::memcpy(&view->llVal, src.byref, size);  // every scalar, string and interface field starts there
    return S_OK;
}

// Deep copy into raw storage: *out is overwritten without being cleared, and a failure leaves it
// VT_EMPTY, so callers can pass it to assignVariant either way.
HRESULT copyVariantValue(const VARIANT& src, VARIANT* out)
{
    *out = src;
    if (src.vt & VT_BYREF)
        return S_OK;  // the reference is copied, not its target
    if (src.vt & VT_ARRAY) {
        const HRESULT hr = SafeArrayCopy(src.parray, &out->parray);
        if (FAILED(hr))
            VariantInit(out);
        return hr;
    }
    switch (src.vt) {
    case VT_BSTR:
        if (src.bstrVal) {
            // Copied by byte length, which keeps embedded NULs and an odd last byte.
            out->bstrVal = SysAllocStringByteLen(reinterpret_cast<const char*>(src.bstrVal), SysStringByteLen(src.bstrVal));
            if (!out->bstrVal) {
                VariantInit(out);
                return E_OUTOFMEMORY;
            }
        }
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (src.punkVal)
            src.punkVal->AddRef();
        break;
    default:
        break;
    }
    return S_OK;
}

// Replaces *dest with value (which the caller hands over), clearing the old content first.
HRESULT assignVariant(VARIANT* dest, VARIANT& value)
{
    // value is used up on both paths, moved into *dest or cleared here, so the caller must not
    // clear it afterwards.
    const HRESULT hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&value);
        return hr;
    }
    *dest = value;
    return S_OK;
}

}  // namespace nuv::com

using namespace nuv::com;

// Frees nothing, so it suits uninitialised storage; on a variant that owns something it would
// leak.
void VariantInit(VARIANTARG* pvarg)
{
    if (pvarg)
        std::memset(pvarg, 0, sizeof(VARIANTARG));
}

HRESULT VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    if (!isValidVariantType(pvarg->vt))
        return DISP_E_BADVARTYPE;
    if (pvarg->vt & VT_BYREF) {
        // The target belongs to whoever made the reference.
    } else if (pvarg->vt & VT_ARRAY) {
        // A failed destroy returns before the memset, so the tag and the array pointer stay in
        // place.
        const HRESULT hr = SafeArrayDestroy(pvarg->parray);
        if (FAILED(hr))
            return hr;
    } else if (pvarg->vt == VT_BSTR) {
        SysFreeString(pvarg->bstrVal);
    } else if (pvarg->vt == VT_DISPATCH || pvarg->vt == VT_UNKNOWN) {
        if (pvarg->punkVal)
            pvarg->punkVal->Release();
    }
    std::memset(pvarg, 0, sizeof(VARIANTARG));
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc)
{
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (!isValidVariantType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    if (pvargDest == pvargSrc)
        return S_OK;
    // Copy first: the source may live inside what clearing the destination frees.
    VARIANT copy;
    const HRESULT hr = copyVariantValue(*pvargSrc, &copy);
    const HRESULT cleared = assignVariant(pvargDest, copy);
    if (FAILED(cleared))
        return cleared;
    return hr;  // on failure the destination is empty
}

// Like VariantCopy, but a reference is replaced by a deep copy of its target. If the reference
// cannot be followed, the destination is untouched; if the deep copy fails, the destination ends
// up empty.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc)
{
    if (!pvarDest || !pvargSrc)
        return E_INVALIDARG;
    if (!isValidVariantType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    if (!(pvargSrc->vt & VT_BYREF))
        return VariantCopy(pvarDest, pvargSrc);
    VARIANT view;
    HRESULT hr = dereferenceVariant(*pvargSrc, &view);
    if (FAILED(hr))
        return hr;
    VARIANT copy;
    hr = copyVariantValue(view, &copy);
    const HRESULT cleared = assignVariant(pvarDest, copy);
    if (FAILED(cleared))
        return cleared;
    return hr;
}
