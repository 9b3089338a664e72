// Text layout for the drawing layer: PangoCairo layouts of one line or of
// several lines split at line breaks, kept in a bounded cache so that a text
// drawn every frame is shaped once.  Measuring and drawing go through the
// same cached layout, so a measured width is the drawn width.
//
// Faces: a face that is installed is used as named; any other (the
// platform's "Small Fonts", "MS Sans Serif", "Tahoma" on a machine without
// them) becomes DejaVu Sans at the same pixel height.
//
// Texts longer than kMaxTextUnits UTF-16 units are laid out up to that
// length: no window shows more, and a longer run would overflow Pango's
// coordinates at large sizes.
//
// One engine serves the process; its members lock, so controls on several
// threads may draw text.
#pragma once

#include "platform/gfx/FontDescription.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace nuv::gfx {

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

enum class TextAlign { left, centre };

class TextEngine {
public:
    static constexpr size_t kMaxTextUnits = 4096;
    static constexpr size_t kCacheEntries = 2048;

    static TextEngine& instance();

    // Size of the text's logical box: the widest line by the lines' height.
    // An empty text is one line high and 0 wide.
    TextSize measure(const FontDescription& font, std::u16string_view text, TextAlign align = TextAlign::left);
    // Draws the text with the top-left corner of its logical box at (x, y)
    // in the colour given, on the cairo context (whose clip applies).
    void draw(cairo_t* cr, const FontDescription& font, std::u16string_view text, int x, int y, Argb colour,
              TextAlign align = TextAlign::left);

    // The face that a font name resolves to.
    std::string resolveFace(const std::string& face);
    // Layouts made so far (for tests of the cache).
    size_t layoutsCreated() const;

private:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    struct Impl;
    Impl* m_impl;
};

}  // namespace nuv::gfx
