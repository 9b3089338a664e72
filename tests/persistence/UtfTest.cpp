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

}  // namespace
}  // namespace nuv::persistence
