/*
 * Turns text into pixel arrays in memory, for a status bar of fixed size and for a panel that
 * sizes itself to its text. Both lay the text out with Pango, paint on a cairo ARGB32 image
 * surface and copy the result out with takePixels, so no cairo object outlives a call. A surface
 * that can't be made gives an empty picture, which SdlSite::textureOf turns into no texture.
 */
#include "HostPictures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

namespace nuv::sdlhost {
namespace {

constexpr int kMaxSide = 4096;
constexpr int kPadding = 8;
// Bytes, not characters; the limit also keeps the length within the int that Pango takes.
constexpr size_t kMaxText = 16384;

struct Rgb {
    double r, g, b;
};

Rgb background(Tone tone) { return tone == Tone::Alert ? Rgb{0.70, 0.12, 0.10} : Rgb{0.20, 0.22, 0.25}; }

// The caller owns the returned layout and must g_object_unref it. The description can be freed
// here because Pango's setter copies it.
PangoLayout* layoutFor(cairo_t* cr, const char* font, const std::string& text)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.data(), static_cast<int>(std::min(text.size(), kMaxText)));
    return layout;
}

}  // namespace

TipPicture drawStatusBar(const std::string& text, int width, int height, Tone tone)
{
    TipPicture picture;
    if (width <= 0 || height <= 0)
        return picture;
    picture.width = std::min(width, kMaxSide);
    picture.height = std::min(height, kMaxSide);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    // cairo reports failure through the status of a non-null surface, which still has to be
    // destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_t* cr = cairo_create(surface);
    const Rgb back = background(tone);
    cairo_set_source_rgb(cr, back.r, back.g, back.b);
    cairo_paint(cr);
    PangoLayout* layout = layoutFor(cr, "DejaVu Sans 9", text);
    // Leaves 6 pixels free at each side: a 200 pixel bar gives the text 188. The floor of 1
    // matters because Pango reads a width of -1 as no limit, which would switch the ellipsis off.
    pango_layout_set_width(layout, std::max(picture.width - 2 * 6, 1) * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    // Centres the text vertically: 14 pixels of text in a bar of 24 start at row 5. Text taller
    // than the bar starts at row 0 and loses its bottom.
    cairo_move_to(cr, 6, std::max((picture.height - textHeight) / 2, 0));
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    takePixels(surface, picture);
    cairo_surface_destroy(surface);
    return picture;
}

TipPicture drawPanel(const std::string& title, const std::string& text, int maxWidth, Tone tone)
{
    TipPicture picture;
    // A maxWidth of 300 leaves 284 for the text. The floor of 40 keeps the wrap width positive.
    const int textWidth = std::clamp(maxWidth - 2 * kPadding, 40, kMaxSide);
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    PangoLayout* heading = layoutFor(measure, "DejaVu Sans Bold 10", title);
    PangoLayout* body = layoutFor(measure, "DejaVu Sans 9", text);
    for (PangoLayout* layout : {heading, body}) {
        pango_layout_set_width(layout, textWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    int headingWidth = 0, headingHeight = 0, bodyWidth = 0, bodyHeight = 0;
    pango_layout_get_pixel_size(heading, &headingWidth, &headingHeight);
    pango_layout_get_pixel_size(body, &bodyWidth, &bodyHeight);
    picture.width = std::clamp(std::max(headingWidth, bodyWidth) + 2 * kPadding, 1, kMaxSide);
    // A heading of 16 over a body of 30 gives 16 + 6 + 30 + 16 = 68 rows.
    picture.height = std::clamp(headingHeight + 6 + bodyHeight + 2 * kPadding, 1, kMaxSide);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        const Rgb back = background(tone);
        cairo_rectangle(cr, 0.5, 0.5, picture.width - 1, picture.height - 1);
        cairo_set_source_rgba(cr, back.r, back.g, back.b, 0.94);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_move_to(cr, kPadding, kPadding);
        // The layouts were made for the scratch context, so each is matched to this one before it
        // is shown.
        pango_cairo_update_layout(cr, heading);
        pango_cairo_show_layout(cr, heading);
        cairo_move_to(cr, kPadding, kPadding + headingHeight + 6);
        pango_cairo_update_layout(cr, body);
        pango_cairo_show_layout(cr, body);
        cairo_destroy(cr);
        takePixels(surface, picture);
    } else {
        // Drops the measured size too, so no picture claims a size without pixels.
        picture = {};
    }
    cairo_surface_destroy(surface);
    g_object_unref(heading);
    g_object_unref(body);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    return picture;
}

}  // namespace nuv::sdlhost
