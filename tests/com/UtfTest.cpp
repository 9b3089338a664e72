/*
 * Runs tables of input and expected output through the UTF-8 and UTF-16 conversions, comparing
 * whole texts with their lengths. Each direction has several entry points, returning strings,
 * BSTRs or a sized buffer, and they must agree on each case. Two tests cover fixed texts,
 * including ill-formed ones. The third slides one special character through 40 letters and checks
 * both directions at each position.
 */
#include "platform/com/Utf.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <string>

namespace nuv::com {
namespace {

// Ill-formed UTF-8: each maximal ill-formed prefix is one U+FFFD, through
// every entry point (documents, BSTRs, the public helpers).
TEST(Utf, DecodesUtf8WithOneReplacementPerIllFormedPrefix)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // In "\xE2\x82x" the two bytes could still start a three-byte character, so they give one
    // U+FFFD and the x survives. In "\xED\xA0\x80" the A0 may not follow ED, so no byte joins
    // another and three replacements come out.
    const Case cases[] = {
        {"", u""},
        {"plain ascii longer than eight bytes", u"plain ascii longer than eight bytes"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5 end", u"caf\u00e9 \u20ac \U0001F3B5 end"},
        {"\xC3", u"\uFFFD"},
        {"\xE2\x82", u"\uFFFD"},
        {"\xC0\xAF overlong", u"\uFFFD\uFFFD overlong"},
        {"\xED\xA0\x80 surrogate", u"\uFFFD\uFFFD\uFFFD surrogate"},
        {"\xF4\x90\x80\x80 too large", u"\uFFFD\uFFFD\uFFFD\uFFFD too large"},
        {"\xFF\xFE bytes", u"\uFFFD\uFFFD bytes"},
        {"abcdefg\x80 continuation alone", u"abcdefg\uFFFD continuation alone"},
        {"\xE2\x82x", u"\uFFFDx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
        Bstr bstr = Bstr::adopt(bstrFromUtf8(c.utf8));
        // Building the string from pointer and length makes a wrong BSTR length fail, even when
        // the characters before the terminator match.
        EXPECT_EQ(std::u16string(bstr.get(), bstr.length()), c.utf16) << c.utf8;
        Bstr edge(c.utf8);
        EXPECT_EQ(std::u16string(edge.get(), edge.length()), c.utf16) << c.utf8;
    }
}

TEST(Utf, EncodesUtf16WithUnpairedSurrogatesReplaced)
{
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    // Two high surrogates in a row do not pair, so each becomes EF BF BD. The last case passes the
    // length 10 because a plain literal would end at the embedded null.
    const Case cases[] = {
        {u"", ""},
        {u"caf\u00e9 \u20ac \U0001F3B5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {std::u16string(1, char16_t(0xD800)) + u"x", "\xEF\xBF\xBDx"},
        {u"x" + std::u16string(1, char16_t(0xDC00)), "x\xEF\xBF\xBD"},
        {std::u16string(2, char16_t(0xD800)), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::u16string(u"nul\0inside", 10), std::string("nul\0inside", 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8FromUtf16(c.utf16), c.utf8);
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
        const Utf8Text buffer = utf8TextFromUtf16(c.utf16);
        EXPECT_EQ(std::string(buffer.data.get(), buffer.size), c.utf8);
        // The size leaves out the terminator, which must still be there for callers that read the
        // data as a C string.
        EXPECT_EQ(buffer.data[buffer.size], '\0');
    }
}

// ASCII is copied a block at a time: every other character, at every offset
// around the block edges, must come out right, and the text after it too.
TEST(Utf, ConvertsAtEveryOffsetAroundTheAsciiBlocks)
{
    struct Special {
        std::u16string utf16;
        std::string utf8;     // its encoding
        std::u16string back;  // what that encoding decodes to
    };
    // The unpaired surrogates do not survive a round trip: D800 encodes as EF BF BD, which decodes
    // to U+FFFD, hence the separate third column.
    const Special specials[] = {
        {u"\u00e9", "\xC3\xA9", u"\u00e9"},
        {u"\u20ac", "\xE2\x82\xAC", u"\u20ac"},
        {u"\U0001F3B5", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
        {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD", u"\uFFFD"},
        {std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD", u"\uFFFD"},
        {std::u16string(1, u'\0'), std::string(1, '\0'), std::u16string(1, u'\0')},
        {u"\u007f", "\x7f", u"\u007f"},
    };
    for (const Special& special : specials) {
        // Position 40 is included so that the special character also ends the text, with no letter
        // after it.
        for (size_t at = 0; at <= 40; ++at) {
            std::u16string text;
            std::string ascii;
            for (size_t i = 0; i < 40; ++i)
                ascii += static_cast<char>('a' + i % 26);
            text.assign(ascii.begin(), ascii.end());
            text.insert(at, special.utf16);
            const std::string expected = ascii.substr(0, at) + special.utf8 + ascii.substr(at);
            std::u16string decoded(ascii.begin(), ascii.end());
            decoded.insert(at, special.back);
            SCOPED_TRACE(expected);
            EXPECT_EQ(utf8FromUtf16(text), expected);
            const Utf8Text buffer = utf8TextFromUtf16(text);
            EXPECT_EQ(std::string(buffer.data.get(), buffer.size), expected);
            EXPECT_EQ(utf16FromUtf8(expected), decoded);
            Bstr bstr = Bstr::adopt(bstrFromUtf8(expected));
            EXPECT_EQ(std::u16string(bstr.get(), bstr.length()), decoded);
        }
    }
}

}  // namespace
}  // namespace nuv::com
