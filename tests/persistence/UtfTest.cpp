#include "persistence/Utf.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <string>

namespace nuv::persistence {
namespace {

// The fast document conversions agree with the component layer's on
// well-formed and ill-formed input alike.
TEST(Utf, AgreesWithTheComponentLayer)
{
    const std::string utf8Cases[] = {
        "",
        "plain ascii longer than eight bytes",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5 end",
        "\xC3",                          // truncated
        "\xE2\x82",                      // truncated
        "\xC0\xAF overlong",             // overlong
        "\xED\xA0\x80 surrogate",        // encoded surrogate
        "\xF4\x90\x80\x80 too large",    // past U+10FFFF
        "\xFF\xFE bytes",                // never valid
        "abcdefg\x80 continuation alone",
    };
    for (const auto& text : utf8Cases) {
        EXPECT_EQ(utf16FromUtf8(text), Utf16FromUtf8(text)) << text;
        Bstr fast = Bstr::adopt(bstrFromUtf8(text));
        EXPECT_EQ(std::u16string(fast.get(), fast.length()), Utf16FromUtf8(text)) << text;
    }
    const std::u16string utf16Cases[] = {
        u"",
        u"ascii",
        u"caf\u00e9 \u20ac \U0001F3B5",
        std::u16string(1, char16_t(0xD800)) + u"x",  // unpaired high surrogate
        u"x" + std::u16string(1, char16_t(0xDC00)),  // unpaired low surrogate
        std::u16string(2, char16_t(0xD800)),
        std::u16string(u"nul\0inside", 10),
    };
    for (const auto& text : utf16Cases)
        EXPECT_EQ(utf8FromUtf16(text), Utf8FromUtf16(text));
}

// The conversions copy ASCII a block at a time: every other character, at
// every offset around the block edges, must come out as the component
// layer converts it, and the text after it too.
TEST(Utf, AgreesAtEveryOffsetAroundTheAsciiBlocks)
{
    const std::u16string specials[] = {
        u"\u00e9", u"\u20ac", u"\U0001F3B5", std::u16string(1, char16_t(0xD800)),
        std::u16string(1, char16_t(0xDC00)), std::u16string(1, u'\0'), u"\u007f",
    };
    for (const auto& special : specials) {
        for (size_t at = 0; at <= 40; ++at) {
            std::u16string text(40, u'a');
            for (size_t i = 0; i < text.size(); ++i)
                text[i] = static_cast<char16_t>(u'a' + i % 26);
            text.insert(at, special);
            const std::string expected = Utf8FromUtf16(text);
            SCOPED_TRACE(expected);
            EXPECT_EQ(utf8FromUtf16(text), expected);
            const Utf8Text inPlace = utf8TextFromUtf16(text);
            EXPECT_EQ(std::string(inPlace.data.get(), inPlace.size), expected);
            EXPECT_EQ(utf16FromUtf8(expected), Utf16FromUtf8(expected));
            Bstr fast = Bstr::adopt(bstrFromUtf8(expected));
            EXPECT_EQ(std::u16string(fast.get(), fast.length()), Utf16FromUtf8(expected));
        }
    }
}

}  // namespace
}  // namespace nuv::persistence
