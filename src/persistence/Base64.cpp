/*
 * Converts between bytes and Base64 text. Encoding appends to the caller's string, so a document
 * can grow in place. Decoding is one loop over a lookup table, and base64Decode sizes its buffer
 * with base64DecodedSize, which counts symbols by the same table.
 */
#include "persistence/Base64.h"

#include <array>

namespace nuv::persistence {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 76;

constexpr std::array<int8_t, 256> makeDecodeTable()
{
    std::array<int8_t, 256> table{};
    for (auto& entry : table)
        entry = -1;
    // Stops at 64 so the literal's closing NUL keeps -1 and is skipped like other foreign
    // characters.
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr auto kDecode = makeDecodeTable();

}  // namespace

void appendBase64(std::string& out, const void* data, size_t size)
{
    // Also keeps chars - 1 below from wrapping around at zero.
    if (size == 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t chars = (size + 2) / 3 * 4;
    // 58 bytes give 80 characters and one break, so 82 are reserved.
    out.reserve(out.size() + chars + (chars - 1) / kLineLength * 2);
    size_t column = 0;
    // The break is written only when another character follows a full line, so none trails the
    // text.
    auto put = [&](char c) {
        if (column == kLineLength) {
            out += "\r\n";
            column = 0;
        }
        out += c;
        ++column;
    };
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        put(kAlphabet[(group >> 18) & 63]);
        put(kAlphabet[(group >> 12) & 63]);
        put(kAlphabet[(group >> 6) & 63]);
        put(kAlphabet[group & 63]);
    }
    if (const size_t rest = size - i) {
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (rest == 2)
            group |= uint32_t{bytes[i + 1]} << 8;
        put(kAlphabet[(group >> 18) & 63]);
        put(kAlphabet[(group >> 12) & 63]);
        put(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
        put('=');
    }
}

std::string base64Encode(const void* data, size_t size)
{
    std::string out;
    appendBase64(out, data, size);
    return out;
}

size_t base64DecodedSize(std::string_view text)
{
    size_t symbols = 0;
    for (unsigned char c : text)
        symbols += kDecode[c] >= 0;
    // Six symbols carry 36 bits: 3 bytes for the full group plus 1. A lone leftover symbol has
    // only 6 bits and adds nothing.
    return symbols / 4 * 3 + (symbols % 4 == 0 ? 0 : symbols % 4 - 1);
}

size_t base64DecodeInto(std::string_view text, uint8_t* dest, size_t capacity)
{
    size_t written = 0;
    uint32_t bits = 0;
    int bitCount = 0;
    for (unsigned char c : text) {
        const int value = kDecode[c];
        if (value < 0)
            continue;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        bitCount += 6;
        // Pending bits run 6, 12, 10, 8 over a group, giving a byte at each of the last three;
        // bits left at the end are dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            if (written == capacity)
                return written;
            dest[written++] = static_cast<uint8_t>(bits >> bitCount);
            bits &= (1u << bitCount) - 1;
        }
    }
    return written;
}

std::vector<uint8_t> base64Decode(std::string_view text)
{
    std::vector<uint8_t> bytes(base64DecodedSize(text));
    bytes.resize(base64DecodeInto(text, bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace nuv::persistence
