/*
 * Turns Windows logical fonts into the drawing layer's descriptions and builds the control's fixed
 * fonts from point sizes. The handle overload reads the LOGFONTW and passes it to the other
 * overload, or falls back to the default caption font when the read fails.
 */
#include "render/Fonts.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace nuv::render {
namespace {

constexpr int kDefaultPixelHeight = 13;

// Reads up to the first zero unit, so text must be terminated. Each half of a surrogate pair is
// replaced separately, which turns one pair into two U+FFFD.
std::string utf8Of(const char16_t* text)
{
    std::string out;
    for (; *text; ++text) {
        const char16_t c = *text;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out += "\xEF\xBF\xBD";  // face names never need more than the BMP
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

gfx::FontDescription pointFont(const char* face, int points)
{
    gfx::FontDescription font;
    font.face = face;
    // MulDiv rounds to the nearest pixel: at 96 per inch, 7 points give 9, 8 give 11 and 9 give
    // 12.
    font.pixelHeight = MulDiv(points, kPixelsPerInch, 72);
    return font;
}

}  // namespace

gfx::FontDescription fontSpecOf(const LOGFONTW& logFont)
{
    gfx::FontDescription font;
    // One unit longer than lfFaceName, so a name filling the whole array still ends in the zero
    // utf8Of stops at.
    char16_t face[std::size(LOGFONTW{}.lfFaceName) + 1] = {};
    std::copy(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), face);
    font.face = utf8Of(face);
    // Widened to 64 bits so that negating the smallest LONG cannot overflow.
    const int64_t height = logFont.lfHeight;
    int64_t pixels = kDefaultPixelHeight;
    // The + 3 rounds the division by 7 to nearest: a cell height of 16 gives 99 / 7 = 14.
    if (height < 0)
        pixels = -height;
    else if (height > 0)
        pixels = (height * 6 + 3) / 7;
    font.pixelHeight = static_cast<int>(std::clamp<int64_t>(pixels, 1, gfx::FontDescription::kMaxPixelHeight));
    font.weight = logFont.lfWeight == 0 ? 400 : std::clamp<int>(logFont.lfWeight, 100, 900);
    font.italic = logFont.lfItalic != 0;
    font.underline = logFont.lfUnderline != 0;
    font.strikeOut = logFont.lfStrikeOut != 0;
    return font;
}

gfx::FontDescription fontSpecOf(HFONT font)
{
    LOGFONTW logFont{};
    if (!font || GetObjectW(font, sizeof(logFont), &logFont) <= 0)
        return defaultCaptionFont();
    return fontSpecOf(logFont);
}

gfx::FontDescription defaultCaptionFont() { return pointFont("Small Fonts", 7); }
gfx::FontDescription controlCaptionFont() { return pointFont("MS Sans Serif", 8); }
gfx::FontDescription progressFont() { return pointFont("Tahoma", 9); }

}  // namespace nuv::render
