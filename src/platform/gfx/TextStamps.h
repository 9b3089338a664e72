// Texts drawn often, kept as coverage masks: a text is laid out and
// rasterised once (through TextEngine, so its pixels and extent are the
// same as a drawn layout's) and then blended onto the pixels directly in
// any colour.  A frame with thousands of clip labels spends its text time
// in these blends instead of in cairo.
//
// Bounded: when the masks exceed kMaxBytes the cache starts again.  One cache
// serves the process; it locks, and a mask stays alive while it is drawn.
#pragma once

#include "platform/gfx/Canvas.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nuv::gfx {

// The ink of a text relative to its logical box's top-left corner.
struct TextStamp {
    TextSize size;  // of the logical box
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height
    // A text too large to keep as a mask is drawn through its layout.
    bool direct = false;
    FontDescription font;
    std::u16string text;
};

class TextStamps {
public:
    using Handle = std::shared_ptr<const TextStamp>;

    static constexpr size_t kMaxBytes = size_t(16) << 20;

    static TextStamps& instance();

    // The stamp of a text, made on first use.
    Handle find(const FontDescription& font, std::u16string_view text);

    // Draws text with the top-left corner of its logical box at (x, y),
    // transparent background, within clipRect and the canvas clip.
    void draw(Canvas& canvas, const FontDescription& font, std::u16string_view text, int x, int y, Argb colour,
              const Rect& clipRect);
    static void draw(Canvas& canvas, const TextStamp& stamp, int x, int y, Argb colour, const Rect& clipRect);

    // The logical size of the text, as TextEngine::measure gives it.
    TextSize measure(const FontDescription& font, std::u16string_view text);

    // Masks rasterised so far (for tests of the cache).
    size_t stampsCreated() const;

private:
    TextStamps();
    ~TextStamps();
    TextStamps(const TextStamps&) = delete;
    TextStamps& operator=(const TextStamps&) = delete;

    struct Impl;
    Impl* m_impl;
};

}  // namespace nuv::gfx
