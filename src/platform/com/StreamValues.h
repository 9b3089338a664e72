// Values in a persisted stream: exact reads and writes, and typed values
// (a 16-bit type code, then the value: scalars as their little-endian bytes,
// strings as a 32-bit byte count including the terminator and the UTF-16
// characters, 0 for a null string).
#pragma once

#include <nuv/PersistInterfaces.h>

namespace nuv::com {

// STG_E_READFAULT when the stream ends first.
HRESULT readExact(IStream* stream, void* bytes, ULONG count);
// STG_E_MEDIUMFULL when the stream takes fewer bytes.
HRESULT writeExact(IStream* stream, const void* bytes, ULONG count);

HRESULT readUint32(IStream* stream, uint32_t& value);
HRESULT writeUint32(IStream* stream, uint32_t value);

// Strings longer than this are refused as corrupt.
inline constexpr ULONG kMaxStreamStringBytes = 1u << 24;

// The types a typed value may have: VT_EMPTY, VT_NULL, the 1-, 2-, 4- and
// 8-byte scalars and VT_BSTR.  Others give DISP_E_BADVARTYPE.
HRESULT writeTypedValue(IStream* stream, const VARIANT& value);
// *value (uninitialised on entry) holds the value read, or VT_EMPTY on
// failure: DISP_E_BADVARTYPE for an unknown type code, STG_E_READFAULT for
// a value cut short or a malformed string.  A string length past the end of
// the stream costs no more memory than the bytes the stream holds.
HRESULT readTypedValue(IStream* stream, VARIANT* value);

}  // namespace nuv::com
