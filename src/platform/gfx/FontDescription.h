// A font as the drawing layer asks for it: a face name, the character
// height in pixels (the em size, as a negative logical font height gives it)
// and the styles.
#pragma once

#include <string>

namespace nuv::gfx {

struct FontDescription {
    std::string face;      // UTF-8; resolved by TextEngine (see resolveFace)
    int pixelHeight = 9;   // em size in pixels, 1 ... kMaxPixelHeight
    int weight = 400;      // 100 ... 900
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    static constexpr int kMaxPixelHeight = 1024;

    bool operator==(const FontDescription&) const = default;
};

}  // namespace nuv::gfx
