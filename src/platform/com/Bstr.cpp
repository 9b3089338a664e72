// BSTR: a UTF-16 buffer preceded by its length in bytes (a 32-bit prefix) and
// followed by a NUL character that the length does not count.  The pointer a
// caller holds is the first character, so a BSTR also reads as a C string.
// The UTF-8 conversions at the edges are those of platform/com/Utf.h.
#include <nuv/BstrUtf8.h>

#include "platform/com/Utf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kPrefixBytes = sizeof(uint32_t);
// The prefix must hold the byte length; one NUL character follows the text.
constexpr uint64_t kMaxByteLength = std::numeric_limits<uint32_t>::max() - kPrefixBytes - sizeof(OLECHAR);

uint32_t& prefixOf(BSTR s)
{
    return *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(s) - kPrefixBytes);
}

// A zero-filled BSTR of byteLength bytes (plus the terminator), or null.
BSTR allocateBytes(uint64_t byteLength)
{
    if (byteLength > kMaxByteLength)
        return nullptr;
    // Round the payload up to whole characters so the terminator is aligned.
    const std::size_t payload = static_cast<std::size_t>((byteLength + 1) / 2 * 2);
    void* block = std::calloc(1, kPrefixBytes + payload + sizeof(OLECHAR));
    if (!block)
        return nullptr;
    auto s = reinterpret_cast<BSTR>(static_cast<char*>(block) + kPrefixBytes);
    prefixOf(s) = static_cast<uint32_t>(byteLength);
    return s;
}

std::size_t lengthOf(const OLECHAR* psz)
{
    std::size_t n = 0;
    while (psz[n])
        ++n;
    return n;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    return SysAllocStringLen(psz, static_cast<UINT>(std::min<std::size_t>(lengthOf(psz), UINT32_MAX)));
}

BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    BSTR s = allocateBytes(uint64_t{ui} * sizeof(OLECHAR));
    if (s && strIn)
        std::memcpy(s, strIn, std::size_t{ui} * sizeof(OLECHAR));
    return s;
}

BSTR SysAllocStringByteLen(const char* psz, UINT len)
{
    BSTR s = allocateBytes(len);
    if (s && psz)
        std::memcpy(s, psz, len);
    return s;
}

INT SysReAllocString(BSTR* pbstr, const OLECHAR* psz)
{
    if (!pbstr)
        return FALSE;
    // psz may point into the old string: copy before freeing.
    BSTR fresh = SysAllocString(psz);
    if (psz && !fresh)
        return FALSE;
    SysFreeString(*pbstr);
    *pbstr = fresh;
    return TRUE;
}

void SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(reinterpret_cast<char*>(bstrString) - kPrefixBytes);
}

UINT SysStringLen(BSTR pbstr)
{
    return pbstr ? prefixOf(pbstr) / sizeof(OLECHAR) : 0;
}

UINT SysStringByteLen(BSTR bstr)
{
    return bstr ? prefixOf(bstr) : 0;
}

namespace nuv {

BSTR BstrFromUtf8(std::string_view text)
{
    return com::bstrFromUtf8(text);
}

std::string Utf8FromBstr(const OLECHAR* text)
{
    if (!text)
        return {};
    // The length prefix counts embedded NULs.
    return com::utf8FromUtf16(std::u16string_view(text, SysStringLen(const_cast<BSTR>(text))));
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    return com::utf8FromUtf16(text);
}

std::u16string Utf16FromUtf8(std::string_view text)
{
    return com::utf16FromUtf8(text);
}

}  // namespace nuv
