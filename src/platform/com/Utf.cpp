#include "platform/com/Utf.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nuv::com {

char* putUtf8(char* p, char32_t c)
{
    if (c < 0x80) {
        *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// True when the four UTF-16 units at p are all ASCII.
bool fourAscii(const char16_t* p)
{
    uint64_t block;
    std::memcpy(&block, p, 8);
    return (block & 0xFF80FF80FF80FF80ull) == 0;
}

// The number of leading ASCII units of in[0, n), counted a block at a time;
// with `out`, they are also copied there as bytes.
size_t asciiRun16(const char16_t* in, size_t n, char* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
        const __m128i high = _mm_and_si128(_mm_or_si128(a, b), nonAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, zero)) != 0xFFFF)
            break;
        if (out)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i + 4 <= n && fourAscii(in + i); i += 4) {
        if (out) {
            out[i] = static_cast<char>(in[i]);
            out[i + 1] = static_cast<char>(in[i + 1]);
            out[i + 2] = static_cast<char>(in[i + 2]);
            out[i + 3] = static_cast<char>(in[i + 3]);
        }
    }
    return i;
}

// The number of leading ASCII bytes of in[0, n), a block at a time; with
// `out`, they are also widened into it.
size_t asciiRun8(const unsigned char* in, size_t n, char16_t* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        if (out) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
        }
    }
#endif
    for (; i + 8 <= n; i += 8) {
        uint64_t block;
        std::memcpy(&block, in + i, 8);
        if ((block & 0x8080808080808080ull) != 0)
            break;
        if (out)
            for (size_t k = 0; k < 8; ++k)
                out[i + k] = in[i + k];
    }
    return i;
}

// The UTF-16 length of well-formed UTF-8, or -1 when it is not well-formed
// (overlong forms, surrogates and values past U+10FFFF included).
int64_t utf16Length(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    int64_t length = 0;
    size_t i = 0;
    while (i < n) {
        const size_t run = asciiRun8(p + i, n - i, nullptr);
        i += run;
        length += static_cast<int64_t>(run);
        if (i >= n)
            break;
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            ++length;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (i + 1 >= n || !isContinuation(p[i + 1]))
                return -1;
            i += 2;
            ++length;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (i + 2 >= n || !isContinuation(p[i + 1]) || !isContinuation(p[i + 2]))
                return -1;
            if ((lead == 0xE0 && p[i + 1] < 0xA0) || (lead == 0xED && p[i + 1] > 0x9F))
                return -1;
            i += 3;
            ++length;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            if (i + 3 >= n || !isContinuation(p[i + 1]) || !isContinuation(p[i + 2]) || !isContinuation(p[i + 3]))
                return -1;
            if ((lead == 0xF0 && p[i + 1] < 0x90) || (lead == 0xF4 && p[i + 1] > 0x8F))
                return -1;
            i += 4;
            length += 2;
        } else {
            return -1;
        }
    }
    return length;
}

// Decodes well-formed UTF-8 (checked by utf16Length) into out.
void decodeWellFormed(std::string_view text, char16_t* out)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const size_t run = asciiRun8(p + i, n - i, out);
        i += run;
        out += run;
        if (i >= n)
            break;
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            *out++ = lead;
            ++i;
        } else if (lead < 0xE0) {
            *out++ = static_cast<char16_t>(((lead & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (lead < 0xF0) {
            *out++ = static_cast<char16_t>(((lead & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        } else {
            const char32_t c = ((lead & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) |
                               (p[i + 3] & 0x3F);
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            i += 4;
        }
    }
}

// The UTF-8 length of UTF-16 text (U+FFFD for an unpaired surrogate).
size_t utf8Length(const char16_t* in, size_t n)
{
    size_t bytes = 0;
    for (size_t i = 0; i < n;) {
        const size_t run = asciiRun16(in + i, n - i, nullptr);
        bytes += run;
        i += run;
        if (i >= n)
            break;
        const char16_t c = in[i];
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;  // the rest of the BMP, and U+FFFD for an unpaired surrogate
        }
        ++i;
    }
    return bytes;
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

// Decodes ill-formed UTF-8 with the "maximal subpart" rule: each ill-formed
// prefix becomes one U+FFFD and decoding resumes at the first byte that
// cannot continue it.
std::u16string decodeReplacing(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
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
        size_t j = i + 1;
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

}  // namespace

void appendUtf8(std::string& out, std::u16string_view text)
{
    const char16_t* in = text.data();
    const size_t n = text.size();
    // Exact size first, so the buffer is filled once.
    const size_t bytes = utf8Length(in, n);
    const size_t start = out.size();
    out.resize(start + bytes);
    char* p = out.data() + start;
    for (size_t i = 0; i < n;) {
        const size_t run = asciiRun16(in + i, n - i, p);
        p += run;
        i += run;
        if (i >= n)
            break;
        const char32_t c = in[i];
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            p = putUtf8(p, 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            p = putUtf8(p, kReplacement);  // unpaired surrogate
        } else {
            p = putUtf8(p, c);
        }
        ++i;
    }
}

std::string utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    appendUtf8(out, text);
    return out;
}

Utf8Text utf8TextFromUtf16(std::u16string_view text)
{
    const char16_t* in = text.data();
    const size_t n = text.size();
    // Every unit gives at least one byte: room for ASCII text at once, and
    // grown once to the exact size at the first other character.  An
    // allocation of the text's own size is reused by the heap from call to
    // call, where one of the worst case would be mapped and faulted in anew.
    Utf8Text out;
    out.data.reset(new char[n + 1]);
    char* p = out.data.get();
    bool exact = false;
    for (size_t i = 0; i < n;) {
        const size_t run = asciiRun16(in + i, n - i, p);
        p += run;
        i += run;
        if (i >= n)
            break;
        if (!exact && in[i] >= 0x80) {
            const size_t written = static_cast<size_t>(p - out.data.get());
            std::unique_ptr<char[]> grown(new char[written + utf8Length(in + i, n - i) + 1]);
            std::memcpy(grown.get(), out.data.get(), written);
            out.data = std::move(grown);
            p = out.data.get() + written;
            exact = true;
        }
        const char32_t c = in[i];
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            p = putUtf8(p, 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            p = putUtf8(p, kReplacement);
        } else {
            p = putUtf8(p, c);
        }
        ++i;
    }
    *p = '\0';  // room for it was counted: the text can be scanned without its size
    out.size = static_cast<size_t>(p - out.data.get());
    return out;
}

std::u16string utf16FromUtf8(std::string_view text)
{
    const int64_t length = utf16Length(text);
    if (length < 0)
        return decodeReplacing(text);
    std::u16string out(static_cast<size_t>(length), u'\0');
    decodeWellFormed(text, out.data());
    return out;
}

namespace {

// The byte length, the prefix and the terminator fit 32 bits.
constexpr uint64_t kBstrCharacters = (uint64_t{UINT32_MAX} - sizeof(uint32_t) - sizeof(char16_t)) / sizeof(char16_t);
std::atomic<uint64_t> bstrLimit{kBstrCharacters};

}  // namespace

uint64_t bstrLengthLimit() { return bstrLimit.load(std::memory_order_relaxed); }

void setBstrLengthLimit(uint64_t characters)
{
    bstrLimit.store(characters == 0 ? kBstrCharacters : std::min(characters, kBstrCharacters), std::memory_order_relaxed);
}

uint64_t utf16UnitsAtMost(std::string_view text)
{
    const int64_t length = utf16Length(text);
    return length < 0 ? text.size() : static_cast<uint64_t>(length);
}

BSTR bstrFromUtf8(std::string_view text)
{
    const int64_t length = utf16Length(text);
    if (length < 0) {
        const std::u16string decoded = decodeReplacing(text);
        if (decoded.size() > bstrLengthLimit())
            return nullptr;
        return SysAllocStringLen(decoded.data(), static_cast<UINT>(decoded.size()));
    }
    if (static_cast<uint64_t>(length) > bstrLengthLimit())
        return nullptr;
    BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (out)
        decodeWellFormed(text, out);
    return out;
}

}  // namespace nuv::com
