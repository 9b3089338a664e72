/*
 * Turns text and a font description into shaped Pango layouts, measures them and draws them on a
 * cairo context. Both measuring and drawing go through layoutFor, which finds the layout in a map
 * or builds it, dropping the least recently used entry when the map is full. The public methods
 * take the mutex and then work on Impl, whose own methods do not lock, so a new public method has
 * to lock first. References to cached entries hold good only under that lock.
 */
#include "platform/gfx/TextEngine.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <mutex>
#include <set>
#include <unordered_map>

namespace nuv::gfx {
namespace {

constexpr const char* kFallbackFace = "DejaVu Sans";

// Works byte by byte; the unsigned char parameter keeps bytes above 0x7F from reaching
// std::tolower as negative values, which would be undefined.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// UTF-8 of UTF-16 text; unpaired surrogates become U+FFFD.
std::string utf8Of(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Example: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which the
            // last branch below writes as F0 9F 98 80. The extra ++i steps over the low half,
            // which would otherwise come out as a second character.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        } else if (c == 0) {
            c = 0xFFFD;  // Pango stops at a NUL
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct LayoutKey {
    FontDescription font;
    std::u16string text;
    TextAlign align = TextAlign::left;
};

// What a lookup asks for, without copying the text.
struct LayoutQuery {
    const FontDescription& font;
    std::u16string_view text;
    TextAlign align;
};

// Serves both the stored key and the query, so equal ones hash alike; otherwise find would miss
// entries that exist.
size_t hashOf(const FontDescription& font, std::u16string_view text, TextAlign align)
{
    size_t h = std::hash<std::u16string_view>()(text);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(font.face));
    mix(static_cast<size_t>(font.pixelHeight));
    mix(static_cast<size_t>(font.weight));
    // Each flag has its own bit: italic with strikeOut gives 5.
    mix((font.italic ? 1u : 0u) | (font.underline ? 2u : 0u) | (font.strikeOut ? 4u : 0u));
    mix(static_cast<size_t>(align));
    return h;
}

struct LayoutKeyHash {
    using is_transparent = void;
    size_t operator()(const LayoutKey& key) const { return hashOf(key.font, key.text, key.align); }
    size_t operator()(const LayoutQuery& query) const { return hashOf(query.font, query.text, query.align); }
};

// Together with is_transparent in the hash, this lets the map be searched with a LayoutQuery, so a
// hit copies no text.
struct LayoutKeyEqual {
    using is_transparent = void;
    static bool same(const FontDescription& font, std::u16string_view text, TextAlign align, const LayoutKey& key)
    {
        return align == key.align && text == key.text && font == key.font;
    }
    bool operator()(const LayoutKey& a, const LayoutKey& b) const { return same(a.font, a.text, a.align, b); }
    bool operator()(const LayoutQuery& q, const LayoutKey& k) const { return same(q.font, q.text, q.align, k); }
    bool operator()(const LayoutKey& k, const LayoutQuery& q) const { return same(q.font, q.text, q.align, k); }
};

// The age iterator is this entry's node in Impl::ages, so a hit can move it to the front without a
// search.
struct CachedLayout {
    PangoLayout* layout = nullptr;
    TextSize size;
    std::list<const LayoutKey*>::iterator age;
};

}  // namespace

struct TextEngine::Impl {
    std::mutex mutex;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    std::set<std::string> installedFaces;  // lower case
    std::unordered_map<std::string, std::string> resolved;
    // Holds one reference to each layout. Rehashing leaves the keys at their addresses, which the
    // pointers in ages depend on.
    std::unordered_map<LayoutKey, CachedLayout, LayoutKeyHash, LayoutKeyEqual> layouts;
    std::list<const LayoutKey*> ages;  // the map's keys, most recently used first
    size_t created = 0;

    Impl()
    {
        // A font map of our own: the default one belongs to the thread that first asks.
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        pango_cairo_context_set_resolution(context, 96.0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        // Whole-pixel advances: widths add up as they do on the platform.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);

        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(fontMap, &families, &count);
        for (int i = 0; i < count; ++i)
            installedFaces.insert(lowered(pango_font_family_get_name(families[i])));
        g_free(families);
    }

    ~Impl()
    {
        for (auto& [key, entry] : layouts)
            g_object_unref(entry.layout);
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    // Expects the mutex to be held. The lookup ignores case, but an installed face is returned in
    // the spelling asked for. Installed faces are read once, in the constructor.
    std::string resolveFace(const std::string& face)
    {
        auto found = resolved.find(face);
        if (found != resolved.end())
            return found->second;
        std::string result = installedFaces.count(lowered(face)) ? face : kFallbackFace;
        resolved.emplace(face, result);
        return result;
    }

    // Expects the mutex to be held. A later call may evict the entry returned, so callers finish
    // with the reference before they unlock.
    CachedLayout& layoutFor(const FontDescription& font, std::u16string_view text, TextAlign align)
    {
        // Cutting before the lookup lets texts that agree in their first kMaxTextUnits units share
        // one entry. A surrogate pair split by the cut becomes U+FFFD in utf8Of.
        text = text.substr(0, kMaxTextUnits);
        auto found = layouts.find(LayoutQuery{font, text, align});
        if (found != layouts.end()) {
            // splice relinks the node without invalidating its iterator, so the stored age stays
            // right.
            ages.splice(ages.begin(), ages, found->second.age);
            return found->second;
        }
        LayoutKey key{font, std::u16string(text), align};
        // Evicts before inserting, so the map stays within kCacheEntries. ages.back() points at
        // the map's own key, so it is used for the lookup first; after the erase it is popped
        // without being read.
        if (layouts.size() >= kCacheEntries) {
            auto oldest = layouts.find(*ages.back());
            g_object_unref(oldest->second.layout);
            layouts.erase(oldest);
            ages.pop_back();
        }
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, resolveFace(font.face).c_str());
        // An absolute size is in device units, not points: 12 pixels become 12 * 1024 = 12288
        // Pango units, whatever the context's resolution. The clamp turns a height of 0 or less
        // into 1.
        const int pixels = std::clamp(font.pixelHeight, 1, FontDescription::kMaxPixelHeight);
        pango_font_description_set_absolute_size(description, double(pixels) * PANGO_SCALE);
        pango_font_description_set_weight(description,
                                          static_cast<PangoWeight>(std::clamp(font.weight, 100, 1000)));
        pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        if (font.underline || font.strikeOut) {
            PangoAttrList* attributes = pango_attr_list_new();
            if (font.underline)
                pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (font.strikeOut)
                pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        pango_layout_set_alignment(layout, align == TextAlign::centre ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
        // Converted here, while key.text is still filled; the key is moved into the map below.
        const std::string utf8 = utf8Of(key.text);
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
        PangoRectangle logical{};
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        ++created;
        // The age is set after the emplace, because the list needs the address of the key stored
        // in the map. The lookup above missed under the same lock, so the key is new and the map
        // takes the layout over.
        auto [inserted, fresh] = layouts.emplace(std::move(key), CachedLayout{layout, {logical.width, logical.height}, {}});
        ages.push_front(&inserted->first);
        inserted->second.age = ages.begin();
        return inserted->second;
    }
};

TextEngine& TextEngine::instance()
{
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() : m_impl(new Impl) {}

TextEngine::~TextEngine() { delete m_impl; }

TextSize TextEngine::measure(const FontDescription& font, std::u16string_view text, TextAlign align)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->layoutFor(font, text, align).size;
}

// Holds the lock until the drawing is done, since another thread's lookup could evict the layout
// while cairo uses it.
void TextEngine::draw(cairo_t* cr, const FontDescription& font, std::u16string_view text, int x, int y, Argb colour,
                      TextAlign align)
{
    std::lock_guard lock(m_impl->mutex);
    CachedLayout& entry = m_impl->layoutFor(font, text, align);
    cairo_save(cr);
    // Cairo takes unpremultiplied components from 0 to 1: 0x80FF0000 gives red 1.0 and alpha 128 /
    // 255, about 0.5.
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
                          ((colour >> 24) & 0xFF) / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, entry.layout);
    cairo_restore(cr);
}

std::string TextEngine::resolveFace(const std::string& face)
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->resolveFace(face);
}

size_t TextEngine::layoutsCreated() const
{
    std::lock_guard lock(m_impl->mutex);
    return m_impl->created;
}

}  // namespace nuv::gfx
