// Non-template helpers of the dispatch invoker: reading the value behind a
// caller's VARIANT, integer extraction and typed storage by VARTYPE.
#pragma once

#include <nuv/ComInterfaces.h>

#include <cstdint>

namespace nuv::com::detail {

// The value behind arg with VT_BYREF resolved (also through
// VT_BYREF|VT_VARIANT): a shallow view that owns nothing.  E_POINTER for a
// null reference, DISP_E_TYPEMISMATCH for a reference to a type that has no
// scalar, string, interface or array value.
HRESULT valueView(const VARIANT& arg, VARIANT& view);

// An argument the caller marked as left out (VT_ERROR, DISP_E_PARAMNOTFOUND).
bool isMissing(const VARIANT& arg);

// The value of an integral VARIANT (VT_I1 … VT_UI8, VT_INT, VT_UINT, VT_BOOL).
// False for other types; `overflow` is set for a VT_UI8 beyond INT64_MAX.
bool integerOf(const VARIANT& view, int64_t& value, bool& overflow);

// VariantChangeType into out (initialised here), with a conversion failure
// reported as DISP_E_TYPEMISMATCH; E_OUTOFMEMORY passes through.
HRESULT convert(const VARIANT& view, VARTYPE vt, VARIANT& out);

// What a failed conversion of an argument reports to the caller.
HRESULT conversionFailure(HRESULT hr);

// Storage of a scalar VARTYPE (VT_I1 … VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8,
// VT_DATE, VT_BOOL, VT_CY): writes a 64-bit integer, a double or a currency
// value into the VARIANT's field or into referenced storage of that type.
void storeInteger(VARTYPE vt, void* storage, int64_t value);
void storeReal(VARTYPE vt, void* storage, double value);
// The field of a VARIANT that holds a scalar of this type.
void* scalarField(VARIANT& v);

// Element type of an array for a VARIANT: its recorded type, else fallback.
VARTYPE arrayElementType(SAFEARRAY* array, VARTYPE fallback);

// ASCII case-insensitive comparison of a UTF-16 name with an ASCII name:
// <0, 0, >0 as strcmp.
int compareNameNoCase(const OLECHAR* wide, const char* ascii);
int compareNoCase(const char* a, const char* b);

}  // namespace nuv::com::detail
