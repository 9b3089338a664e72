// Number text of the XML documents.
//
// Reading follows a C scan of a decimal integer: leading white space is
// skipped, then an optional sign and the digits up to the first other
// character are taken.  Text without a number gives nullopt, so the caller
// keeps its field.  A value outside the target width wraps modulo 2^32 (or
// 2^16), as the platforms' own scanf conversions do: "4294967295" reads as -1
// and an unsigned colour spelling such as "2147483663" as 0x8000000F.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nuv::persistence {

// The value of sign and digits modulo 2^32; nullopt when no digit follows.
// Inline: a control document reads hundreds of thousands of numbers.  `At`
// yields the character at an index, or '\0' past the end.
template <class At>
std::optional<uint32_t> scanWrappedWith(At at)
{
    size_t i = 0;
    while (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r'))
        ++i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }
    if (at(i) < '0' || at(i) > '9')
        return std::nullopt;
    uint32_t value = 0;  // unsigned arithmetic: wrapping is defined
    for (; at(i) >= '0' && at(i) <= '9'; ++i)
        value = value * 10u + static_cast<uint32_t>(at(i) - '0');
    return negative ? 0u - value : value;
}

inline std::optional<uint32_t> scanWrapped(std::string_view text)
{
    return scanWrappedWith([text](size_t i) { return i < text.size() ? text[i] : '\0'; });
}

// The same over a NUL-terminated text (a pugixml value), without measuring it first.
inline std::optional<int32_t> scanInt32(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit > 9)
        return std::nullopt;
    uint32_t value = 0;  // unsigned arithmetic: wrapping is defined
    do {
        value = value * 10u + digit;
        digit = static_cast<unsigned>(static_cast<unsigned char>(*++p)) - '0';
    } while (digit <= 9);
    return static_cast<int32_t>(negative ? 0u - value : value);
}

inline std::optional<int32_t> scanInt32(std::string_view text)
{
    auto value = scanWrapped(text);
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(*value);
}

inline std::optional<int16_t> scanInt16(std::string_view text)
{
    auto value = scanWrapped(text);
    if (!value)
        return std::nullopt;
    return static_cast<int16_t>(static_cast<uint16_t>(*value));
}

inline std::optional<int16_t> scanInt16(const char* text)
{
    auto value = scanInt32(text);
    if (!value)
        return std::nullopt;
    return static_cast<int16_t>(*value);
}

// Reading a number element into an integer field (32 or 16 bits; a 16-bit
// field keeps the low bits, as scanInt16 reads).  Text without a number
// keeps the field; a missing element (null text) keeps it too, or reads as 0
// where the document's rule says so.
enum class WhenMissing { keep, zero };

template <class T>
void readInteger(const char* text, T& field, WhenMissing missing)
{
    static_assert(sizeof(T) <= sizeof(int32_t));
    if (!text) {
        if (missing == WhenMissing::zero)
            field = 0;
        return;
    }
    if (auto value = scanInt32(text))
        field = static_cast<T>(*value);
}

// A decimal floating-point number after leading white space ("48000",
// "29.97", "-1e3"); text without one, values beyond the range of a double,
// infinities and NaN give nullopt.
std::optional<double> scanDouble(std::string_view text);

void appendInt(std::string& out, int64_t value);
// The shortest decimal text that reads back as the same double ("48000", "29.97").
void appendDouble(std::string& out, double value);

}  // namespace nuv::persistence
