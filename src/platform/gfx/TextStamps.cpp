/*
 * Draws text by blending cached coverage masks straight onto a canvas's pixels. On a miss the text
 * is drawn once on a scratch surface through TextEngine, cropped to its ink and stored with its
 * offset from the logical box. One mutex covers lookup and rasterising, and the engine's mutex is
 * taken inside it, so code holding the engine's lock must not call in here. Blending runs outside
 * the cache lock on a shared handle, so clearing the cache does not free a mask in use.
 */
#include "platform/gfx/TextStamps.h"

#include "platform/gfx/TextEngine.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace nuv::gfx {
namespace {

using Stamp = TextStamp;

// Colour is not part of the key, since the mask holds coverage alone.
struct StampKey {
    FontDescription font;
    std::u16string text;
    bool operator==(const StampKey&) const = default;
};

struct StampKeyHash {
    size_t operator()(const StampKey& key) const
    {
        size_t h = std::hash<std::u16string>()(key.text);
        h ^= std::hash<std::string>()(key.font.face) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= size_t(key.font.pixelHeight) * 31 + size_t(key.font.weight) * 7 + (key.font.italic ? 1 : 0) +
             (key.font.underline ? 2 : 0) + (key.font.strikeOut ? 4 : 0);
        return h;
    }
};

// Lays the text out in white on a transparent surface with a margin for
// ink outside the logical box, and keeps the alpha inside the ink's bounds.
std::shared_ptr<const Stamp> rasterise(const FontDescription& font, std::u16string_view text)
{
    auto stamp = std::make_shared<Stamp>();
    TextEngine& engine = TextEngine::instance();
    const TextSize size = engine.measure(font, text);
    stamp->size = size;
    // A height of 12 gives a margin of 6, a height of 3 the minimum of 2.
    const int margin = std::max(2, font.pixelHeight / 2);
    const int64_t width = int64_t(size.width) + 2 * margin;
    const int64_t height = int64_t(size.height) + 2 * margin;
    if (text.empty())
        return stamp;
    // The area limit is 4194304 pixels: 2048 x 2048 is still rasterised, 4096 x 1025 is drawn
    // directly.
    if (width > Surface::kMaxSide || height > Surface::kMaxSide || width * height > (int64_t(4) << 20)) {
        stamp->direct = true;
        stamp->font = font;
        stamp->text.assign(text);
        return stamp;
    }
    std::unique_ptr<Surface> surface = Surface::create(int(width), int(height));
    if (!surface)
        return stamp;
    cairo_t* cr = cairo_create(surface->cairoSurface());
    engine.draw(cr, font, text, margin, margin, 0xFFFFFFFFu);
    cairo_destroy(cr);
    surface->flush();

    // The bounds start inverted, so a surface without ink, as for a text of spaces, leaves right
    // at 0 and is caught below. right and bottom are exclusive.
    int left = surface->width(), top = surface->height(), right = 0, bottom = 0;
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x)
            if (surface->pixel(x, y) >> 24) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    if (right <= left)
        return stamp;
    // Relative to the logical box, so ink that overhangs it gets a negative offset: column 5 with
    // margin 6 gives -1.
    stamp->left = left - margin;
    stamp->top = top - margin;
    stamp->width = right - left;
    stamp->height = bottom - top;
    stamp->coverage.resize(size_t(stamp->width) * stamp->height);
    for (int y = 0; y < stamp->height; ++y)
        for (int x = 0; x < stamp->width; ++x)
            stamp->coverage[size_t(y) * stamp->width + x] = uint8_t(surface->pixel(left + x, top + y) >> 24);
    return stamp;
}

}  // namespace

struct TextStamps::Impl {
    mutable std::mutex mutex;
    std::unordered_map<StampKey, std::shared_ptr<const Stamp>, StampKeyHash> stamps;
    size_t bytes = 0;
    size_t created = 0;
    StampKey probe;  // reused for lookups, so a hit allocates nothing

    std::shared_ptr<const Stamp> find(const FontDescription& font, std::u16string_view text)
    {
        const std::lock_guard lock(mutex);
        probe.font = font;
        probe.text.assign(text.substr(0, TextEngine::kMaxTextUnits));
        if (auto found = stamps.find(probe); found != stamps.end())
            return found->second;
        std::shared_ptr<const Stamp> stamp = rasterise(font, probe.text);
        ++created;
        // A 40 x 10 mask for five units counts 400 + 10 + 64 = 474 bytes; the fixed part makes
        // stamps without a mask count too.
        const size_t size = stamp->coverage.size() + probe.text.size() * 2 + 64;
        // A mask has at most 4 MiB, so the new stamp fits after the clear. Handles already given
        // out keep their stamps.
        if (bytes + size > kMaxBytes) {
            stamps.clear();
            bytes = 0;
        }
        bytes += size;
        stamps.emplace(probe, stamp);
        return stamp;
    }
};

TextStamps& TextStamps::instance()
{
    static TextStamps stamps;
    return stamps;
}

TextStamps::TextStamps() : m_impl(new Impl) {}
TextStamps::~TextStamps() { delete m_impl; }

TextSize TextStamps::measure(const FontDescription& font, std::u16string_view text)
{
    return m_impl->find(font, text)->size;
}

TextStamps::Handle TextStamps::find(const FontDescription& font, std::u16string_view text) { return m_impl->find(font, text); }

size_t TextStamps::stampsCreated() const
{
    const std::lock_guard lock(m_impl->mutex);
    return m_impl->created;
}

void TextStamps::draw(Canvas& canvas, const FontDescription& font, std::u16string_view text, int x, int y, Argb colour,
                      const Rect& clipRect)
{
    // Tested before the lookup, so that text out of view is not rasterised.
    if (text.empty() || clipRect.intersected(canvas.clip()).empty())
        return;
    // The temporary handle lives to the end of this statement and so keeps the stamp alive through
    // the blend.
    draw(canvas, *m_impl->find(font, text), x, y, colour, clipRect);
}

void TextStamps::draw(Canvas& canvas, const TextStamp& stamp, int x, int y, Argb colour, const Rect& clipRect)
{
    const Rect clip = clipRect.intersected(canvas.clip());
    if (clip.empty())
        return;
    if (stamp.direct) {
        canvas.drawText(stamp.font, stamp.text, x, y, TextStyle{colour, std::nullopt}, clip);
        return;
    }
    if (stamp.coverage.empty())
        return;
    // 64-bit sums keep an x or y near the int limits from overflowing.
    const int64_t left = int64_t(x) + stamp.left, top = int64_t(y) + stamp.top;
    // Ranges are half-open: x 10, left -1 and width 20 cover columns 9 to 28, and a clip from 15
    // to 25 leaves 15 to 24, read from mask index 6 on.
    const int64_t fromX = std::max<int64_t>(left, clip.left), toX = std::min<int64_t>(left + stamp.width, clip.right);
    const int64_t fromY = std::max<int64_t>(top, clip.top), toY = std::min<int64_t>(top + stamp.height, clip.bottom);
    if (fromX >= toX || fromY >= toY)
        return;
    Surface& surface = canvas.directPixels();
    const uint32_t red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
    for (int64_t row = fromY; row < toY; ++row) {
        const uint8_t* mask = stamp.coverage.data() + size_t(row - top) * stamp.width;
        uint32_t* out = surface.row(int(row));
        for (int64_t column = fromX; column < toX; ++column) {
            const uint32_t a = mask[column - left];
            if (a == 0)
                continue;
            const uint32_t d = out[column];
            const uint32_t inverse = 255 - a;
            // Adding 127 rounds to the nearest: red 255 at coverage 128 over 0 gives 32767 / 255 =
            // 128, and coverage 255 gives the text colour exactly.
            const uint32_t r = (red * a + ((d >> 16) & 0xFF) * inverse + 127) / 255;
            const uint32_t g = (green * a + ((d >> 8) & 0xFF) * inverse + 127) / 255;
            const uint32_t b = (blue * a + (d & 0xFF) * inverse + 127) / 255;
            // The result is written opaque, whatever alpha the pixel had.
            out[column] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

}  // namespace nuv::gfx
