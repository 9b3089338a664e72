// BSTR: a UTF-16 buffer preceded by its length in bytes (a 32-bit prefix) and
// followed by a NUL character that the length does not count.  The pointer a
// caller holds is the first character, so a BSTR also reads as a C string.
// UTF-8 conversion lives here too: invalid input becomes U+FFFD.
#include <nuv/BstrUtf8.h>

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

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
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
    const std::u16string wide = Utf16FromUtf8(text);
    if (wide.size() > UINT32_MAX)
        return nullptr;
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string Utf8FromBstr(const OLECHAR* text)
{
    if (!text)
        return {};
    // The length prefix counts embedded NULs.
    return Utf8FromUtf16(std::u16string_view(text, SysStringLen(const_cast<BSTR>(text))));
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            appendUtf8(out, kReplacement);  // unpaired surrogate
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

// Decodes with the "maximal subpart" rule: each ill-formed prefix becomes one
// U+FFFD and decoding resumes at the first byte that cannot continue it.
std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t c = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            c = lead & 0x0F;
            if (lead == 0xE0)
                lo = 0xA0;  // no overlong forms
            else if (lead == 0xED)
                hi = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            c = lead & 0x07;
            if (lead == 0xF0)
                lo = 0x90;
            else if (lead == 0xF4)
                hi = 0x8F;  // nothing above U+10FFFF
        } else {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j) {
            const unsigned char low = k == 0 ? lo : 0x80;
            const unsigned char high = k == 0 ? hi : 0xBF;
            if (j >= n || p[j] < low || p[j] > high) {
                ok = false;
                break;
            }
            c = (c << 6) | (p[j] & 0x3F);
        }
        if (ok)
            appendUtf16(out, c);
        else
            out += static_cast<char16_t>(kReplacement);
        i = j;
    }
    return out;
}

}  // namespace nuv
