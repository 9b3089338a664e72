/*
 * Moves single VARIANT values to and from a stream. A typed value goes out as its type code
 * followed by either a counted string or the bytes of a scalar, and reading takes the same path
 * backwards, with the code choosing the branch. All transfers pass through readExact and
 * writeExact, which turn a short count into an error, so the layers above only test for failure.
 * Each call continues at the stream's current position, so values must be read in the order they
 * were written.
 */
#include "platform/com/StreamValues.h"
#include "platform/com/VariantConversion.h"

#include <cstring>
#include <vector>

namespace nuv::com {
namespace {

// Bytes of a scalar type's value in a stream; 0 for none, -1 for a type that is not a scalar.
int scalarBytes(VARTYPE vt)
{
    if (vt == VT_EMPTY || vt == VT_NULL)
        return 0;
    // The scalar types are those whose value is held inline in 8 bytes or fewer.
    if (vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN || vt == VT_VARIANT)
        return -1;
    // A size of 0 from valueSizeOf becomes -1 here, because 0 already stands for a type with no
    // value bytes.
    const ULONG size = valueSizeOf(vt);
    return size == 0 ? -1 : static_cast<int>(size);
}

void toLittleEndian(uint64_t value, BYTE* out, int count)
{
    // The lowest byte goes first: 0x1234 with count 2 gives 34 12. count may be at most 8, the
    // width of value.
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<BYTE>(value >> (8 * i));
}

uint64_t fromLittleEndian(const BYTE* in, int count)
{
    uint64_t value = 0;
    // The cast comes before the shift because bytes past the fourth would need shifts wider than
    // an int.
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

HRESULT readString(IStream* stream, BSTR& out)
{
    uint32_t byteCount = 0;
    if (const HRESULT hr = readUint32(stream, byteCount); FAILED(hr))
        return hr;
    // out is not touched here, so the caller must have set it to null. An empty but non-null
    // string has a count of 2, for its terminator alone.
    if (byteCount == 0)
        return S_OK;  // a null string
    if (byteCount % 2 != 0 || byteCount > kMaxStreamStringBytes)
        return STG_E_READFAULT;
    // Read in chunks so that a lying length runs into the end of the stream
    // before it runs into memory.
    std::vector<OLECHAR> text;
    constexpr ULONG kChunk = 32768;
    ULONG left = byteCount;
    while (left > 0) {
        // A count of 40000 is read as 32768 and then 7232 bytes. Both the chunk size and the count
        // are even, so take / 2 characters hold exactly take bytes.
        const ULONG take = left < kChunk ? left : kChunk;
        const size_t at = text.size();
        text.resize(at + take / 2);
        if (const HRESULT hr = readExact(stream, text.data() + at, take); FAILED(hr))
            return hr;
        left -= take;
    }
    if (text.back() != 0)
        return STG_E_READFAULT;
    // The stored terminator is left out of the length because SysAllocStringLen adds its own.
    out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size() - 1));
    return out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT readExact(IStream* stream, void* bytes, ULONG count)
{
    if (!stream)
        return E_POINTER;
    ULONG got = 0;
    const HRESULT hr = stream->Read(bytes, count, &got);
    if (FAILED(hr))
        return hr;
    // One Read call must deliver everything; a stream that succeeds with fewer bytes is not asked
    // again.
    return got == count ? S_OK : STG_E_READFAULT;
}

HRESULT writeExact(IStream* stream, const void* bytes, ULONG count)
{
    if (!stream)
        return E_POINTER;
    ULONG put = 0;
    const HRESULT hr = stream->Write(bytes, count, &put);
    if (FAILED(hr))
        return hr;
    return put == count ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT readUint32(IStream* stream, uint32_t& value)
{
    BYTE bytes[4];
    const HRESULT hr = readExact(stream, bytes, 4);
    if (SUCCEEDED(hr))
        value = static_cast<uint32_t>(fromLittleEndian(bytes, 4));
    return hr;
}

HRESULT writeUint32(IStream* stream, uint32_t value)
{
    BYTE bytes[4];
    toLittleEndian(value, bytes, 4);
    return writeExact(stream, bytes, 4);
}

HRESULT writeTypedValue(IStream* stream, const VARIANT& value)
{
    const int size = scalarBytes(value.vt);
    // Tested before anything is written, so an unsupported type leaves the stream as it was.
    if (size < 0 && value.vt != VT_BSTR)
        return DISP_E_BADVARTYPE;
    BYTE code[2];
    toLittleEndian(value.vt, code, 2);
    if (const HRESULT hr = writeExact(stream, code, 2); FAILED(hr))
        return hr;
    if (value.vt == VT_BSTR) {
        const UINT length = SysStringLen(value.bstrVal);
        // "ab" has length 2 and gives (2 + 1) * 2 = 6 bytes. The sum is done in 64 bits so a huge
        // length cannot wrap past the limit.
        const uint64_t byteCount = value.bstrVal ? (static_cast<uint64_t>(length) + 1) * 2 : 0;
        if (byteCount > kMaxStreamStringBytes)
            return E_INVALIDARG;
        if (const HRESULT hr = writeUint32(stream, static_cast<uint32_t>(byteCount)); FAILED(hr))
            return hr;
        return byteCount ? writeExact(stream, value.bstrVal, static_cast<ULONG>(byteCount)) : S_OK;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &value.llVal, static_cast<size_t>(size));
    BYTE bytes[8];
    toLittleEndian(bits, bytes, size);
    return writeExact(stream, bytes, static_cast<ULONG>(size));
}

HRESULT readTypedValue(IStream* stream, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // Earlier contents are overwritten, not released, so a caller reusing a VARIANT must clear it
    // first.
    VariantInit(value);
    BYTE code[2];
    if (const HRESULT hr = readExact(stream, code, 2); FAILED(hr))
        return hr;
    const VARTYPE vt = static_cast<VARTYPE>(fromLittleEndian(code, 2));
    if (vt == VT_BSTR) {
        BSTR text = nullptr;
        const HRESULT hr = readString(stream, text);
        if (FAILED(hr))
            return hr;
        // A null string still arrives as VT_BSTR, with a null bstrVal.
        value->vt = VT_BSTR;
        value->bstrVal = text;
        return S_OK;
    }
    const int size = scalarBytes(vt);
    if (size < 0)
        return DISP_E_BADVARTYPE;
    BYTE bytes[8] = {};
    if (const HRESULT hr = readExact(stream, bytes, static_cast<ULONG>(size)); FAILED(hr))
        return hr;
    const uint64_t bits = fromLittleEndian(bytes, size);
    std::memcpy(&value->llVal, &bits, static_cast<size_t>(size));
    // The type is set last, so every earlier exit leaves the VT_EMPTY from VariantInit.
    value->vt = vt;
    return S_OK;
}

}  // namespace nuv::com
