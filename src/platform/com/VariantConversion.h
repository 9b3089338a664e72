// Helpers shared by the VARIANT functions (Variant.cpp) and VariantChangeType
// (VariantConversion.cpp).
#pragma once

#include <nuv/ComInterfaces.h>

namespace nuv::com {

// True for the types a VARIANT may carry: the scalar, string and interface
// types, each also by reference or as an array, and VT_VARIANT by reference
// or as an array.
bool isValidVariantType(VARTYPE vt);

// Bytes of one value of type vt (no flags) as an array element or behind a
// VT_BYREF: 1 to 8 for the scalars, a pointer for strings and interfaces,
// sizeof(VARIANT) for VT_VARIANT; 0 for a type with no value of its own.
ULONG valueSizeOf(VARTYPE vt);

// A borrowed view of the value src refers to: the same VARIANT when it is not
// VT_BYREF, otherwise the referenced value by value (one level; a referenced
// VARIANT is itself dereferenced once more).  No reference or copy is made.
HRESULT dereferenceVariant(const VARIANT& src, VARIANT* view);

// Deep copy of src into uninitialised *out: strings copied, interfaces
// AddRef'd, arrays copied, references copied as pointers.  On failure *out is
// VT_EMPTY.
HRESULT copyVariantValue(const VARIANT& src, VARIANT* out);

// Clears *dest and moves value (owned by the caller until now) into it.  If
// clearing fails, value is cleared instead and the error returned.
HRESULT assignVariant(VARIANT* dest, VARIANT& value);

}  // namespace nuv::com
