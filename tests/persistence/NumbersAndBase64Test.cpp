#include "persistence/Base64.h"
#include "persistence/XmlNumbers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace nuv::persistence {
namespace {

TEST(ScanInt32, FollowsACScanOfADecimalInteger)
{
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Wrapped values are the remainder modulo 2^32 read as signed: 12345678901234 - 2874 *
    // 4294967296 = 1942892530.
    const Case cases[] = {
        {"7", 7},
        {"  \t\r\n-42", -42},
        {"+15", 15},
        {"12abc", 12},
        {"3.9", 3},
        {"0x10", 0},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"-", std::nullopt},
        {"+ 5", std::nullopt},
        {"--5", std::nullopt},
        // Beyond 32 bits the value wraps modulo 2^32, as the platforms' scanf do.
        {"4294967295", -1},
        {"2147483663", static_cast<int32_t>(0x8000000Fu)},
        {"2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", std::numeric_limits<int32_t>::max()},
        {"4294967296", 0},
        {"12345678901234", 1942892530},
        {"99999999999999999999999999999999999999", -1},  // 10^38 is a multiple of 2^32
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(ScanInt32, LongDigitRunsReadInLinearTime)
{
    // 1 << 20 is 1,048,576 digits; work growing with the square of that would take about 10^12
    // steps.
    const std::string digits(1 << 20, '9');
    EXPECT_TRUE(scanInt32(digits).has_value());
}

TEST(ScanInt16, WrapsModulo65536)
{
    EXPECT_EQ(scanInt16("-1"), -1);
    EXPECT_EQ(scanInt16("65535"), -1);
    // 32768 is 0x8000, whose top bit is the sign of a 16-bit integer.
    EXPECT_EQ(scanInt16("32768"), -32768);
    EXPECT_EQ(scanInt16("65536"), 0);
    EXPECT_EQ(scanInt16("x"), std::nullopt);
}

// A number element read into a field: the missing-element rule of each
// document, text without a number, and a 16-bit field's wrap.
TEST(ReadInteger, KeepsOrZeroesAsTheDocumentSaysAndWrapsShortFields)
{
    struct Case {
        const char* text;
        WhenMissing missing;
        int32_t wide;   // a 32-bit field that held 7
        int16_t narrow; // a 16-bit field that held 7
    };
    const Case cases[] = {
        {nullptr, WhenMissing::keep, 7, 7},
        {nullptr, WhenMissing::zero, 0, 0},
        {"x", WhenMissing::zero, 7, 7},
        {" -12", WhenMissing::keep, -12, -12},
        {"65535", WhenMissing::keep, 65535, -1},
        {"4294967295", WhenMissing::zero, -1, -1},
    };
    for (const Case& c : cases) {
        int32_t wide = 7;
        int16_t narrow = 7;
        readInteger(c.text, wide, c.missing);
        readInteger(c.text, narrow, c.missing);
        EXPECT_EQ(wide, c.wide) << (c.text ? c.text : "(missing)");
        EXPECT_EQ(narrow, c.narrow) << (c.text ? c.text : "(missing)");
    }
}

TEST(ScanDouble, ReadsDecimalTextAndRefusesNonFinite)
{
    EXPECT_EQ(scanDouble("48000"), 48000.0);
    EXPECT_EQ(scanDouble(" 29.97"), 29.97);
    EXPECT_EQ(scanDouble("+1.5e3xyz"), 1500.0);
    EXPECT_EQ(scanDouble("-0.25"), -0.25);
    EXPECT_EQ(scanDouble(""), std::nullopt);
    EXPECT_EQ(scanDouble("fast"), std::nullopt);
    EXPECT_EQ(scanDouble("inf"), std::nullopt);
    EXPECT_EQ(scanDouble("nan"), std::nullopt);
    EXPECT_EQ(scanDouble("1e999"), std::nullopt);
}

TEST(NumberText, WritesShortestDecimalForms)
{
    std::string out;
    appendInt(out, -2147483633);
    out += ' ';
    appendDouble(out, 48000.0);
    out += ' ';
    appendDouble(out, 29.97);
    out += ' ';
    appendDouble(out, 0.01);
    EXPECT_EQ(out, "-2147483633 48000 29.97 0.01");
    EXPECT_EQ(scanDouble("0.1"), 0.1);  // the shortest form reads back exactly
}

TEST(Base64, EncodesWithPaddingAndCrLfLinesOf76)
{
    EXPECT_EQ(base64Encode("", 0), "");
    EXPECT_EQ(base64Encode("f", 1), "Zg==");
    EXPECT_EQ(base64Encode("fo", 2), "Zm8=");
    EXPECT_EQ(base64Encode("foo", 3), "Zm9v");
    const unsigned char bounds[8] = {5, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(base64Encode(bounds, sizeof bounds), "BQAAAAAAAAA=");

    // 57 bytes fill exactly one line of 76 characters: no break after it.
    std::string bytes(57, '\xAB');
    EXPECT_EQ(base64Encode(bytes.data(), bytes.size()).size(), 76u);
    bytes += "x";
    const std::string two = base64Encode(bytes.data(), bytes.size());
    // 58 bytes: 19 full groups give 76 characters, then the break, then "x" alone as a padded
    // group of 4.
    ASSERT_EQ(two.size(), 76u + 2 + 4);
    EXPECT_EQ(two.substr(76, 2), "\r\n");
    EXPECT_EQ(two.substr(78), "eA==");

    const std::string many = base64Encode(std::string(1000, 'q').data(), 1000);
    size_t pos = 0;
    size_t lines = 0;
    for (size_t next; (next = many.find("\r\n", pos)) != std::string::npos; pos = next + 2, ++lines)
        EXPECT_EQ(next - pos, 76u);
    EXPECT_LE(many.size() - pos, 76u);
    // 1000 bytes make 334 groups, so 1336 characters and 17 breaks, with 44 characters on the last
    // line. The - 1 keeps a text that ends exactly at a line's end from counting a break after it.
    EXPECT_EQ(lines, (1336u - 1) / 76);
}

TEST(Base64, DecodeIgnoresEverythingOutsideTheAlphabet)
{
    struct Case {
        const char* text;
        const char* bytes;
    };
    // In "Zg==Zg==" the four letters form one group: 25, 32, 25, 32 as 6-bit values pack into
    // 0x66, 0x06, 0x60. A lone "Z" carries 6 bits, too few for a byte.
    const Case cases[] = {
        {"Zm9v", "foo"},
        {"Zm9vYmFy", "foobar"},
        {"Zm\r\n9v\r\nYg==", "foob"},
        {"Z m 9 v", "foo"},
        {"Zg", "f"},         // final incomplete group: whole bytes only
        {"Zm8", "fo"},
        {"Z", ""},
        {"Zg==Zg==", "f\x06\x60"},  // "=" is ignored wherever it stands
        {"!!!***", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto decoded = base64Decode(c.text);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes) << c.text;
        EXPECT_EQ(base64DecodedSize(c.text), std::strlen(c.bytes)) << c.text;
    }
}

TEST(Base64, RoundTripsEveryByteAndRespectsCapacity)
{
    std::string all;
    // 7 is odd, so each run of 256 steps yields every byte value once. As 256 is not a multiple of
    // 3, the three runs put each value at all three positions of a Base64 group.
    for (int i = 0; i < 256 * 3; ++i)
        all += static_cast<char>(i * 7);
    const std::string text = base64Encode(all.data(), all.size());
    const auto back = base64Decode(text);
    EXPECT_EQ(std::string(back.begin(), back.end()), all);

    // The 0xEE is a guard: the text holds 6 bytes, the capacity is 3, and the fourth byte must
    // survive.
    uint8_t small[4] = {0, 0, 0, 0xEE};
    EXPECT_EQ(base64DecodeInto("Zm9vYmFy", small, 3), 3u);
    EXPECT_EQ(std::memcmp(small, "foo\xEE", 4), 0);
}

}  // namespace
}  // namespace nuv::persistence
