/*
 * Draws a tooltip into a pixel array and works out where it goes in the client area.
 * drawTipPicture measures the text on a scratch surface, since the real surface needs its size
 * first, then paints it and hands the pixels to takePixels. tipPlacement needs the finished
 * picture's size, so it comes after the drawing.
 */
#include "ToolTipPicture.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nuv::sdlhost {
namespace {

constexpr int kPadding = 4;
constexpr int kMaxSide = 4096;
constexpr double kBalloonRadius = 6.0;

void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Starts without a current point, so no line runs in from an earlier path. cairo joins the
    // four arcs with the straight sides, clockwise from the top right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

// The picture's width and height must already match the surface, which must have 4 bytes per
// pixel. Call it before the surface is destroyed, because the data belongs to the surface.
void takePixels(cairo_surface_t* surface, TipPicture& picture)
{
    // Completes pending drawing before the memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    // Copies row by row because cairo's stride may be longer than width * 4, while the picture's
    // rows are packed.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(&picture.pixels[static_cast<size_t>(y) * picture.width], data + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(picture.width) * 4);
}

TipPicture drawTipPicture(const VisibleTip& tip)
{
    TipPicture picture;
    // Measure first, on a scratch surface.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    PangoLayout* layout = pango_cairo_create_layout(measure);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 8");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, tip.text.data(), static_cast<int>(std::min<size_t>(tip.text.size(), 8192)));
    // With no limit the layout keeps Pango's default and breaks lines only where the text does.
    if (tip.maxWidth > 0) {
        pango_layout_set_width(layout, std::min(tip.maxWidth, kMaxSide) * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    int textWidth = 0, textHeight = 0;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    // Text of 100 x 13 gives a picture of 108 x 21.
    picture.width = std::clamp(textWidth + 2 * kPadding, 1, kMaxSide);
    picture.height = std::clamp(textHeight + 2 * kPadding, 1, kMaxSide);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        const double w = picture.width, h = picture.height;
        // The half pixel offset puts the 1 pixel outline on whole pixels. The radius is at most
        // half the shorter side, so a height of 10 gives 5.
        if (tip.balloon)
            roundedRectangle(cr, 0.5, 0.5, w - 1, h - 1, std::min({kBalloonRadius, w / 2, h / 2}));
        else
            cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
        cairo_set_source_rgb(cr, 1.0, 1.0, 225.0 / 255.0);  // info background
        // Keeps the path, which the stroke then uses for the outline.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_move_to(cr, kPadding, kPadding);
        pango_cairo_update_layout(cr, layout);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        takePixels(surface, picture);
    } else {
        picture = {};
    }
    cairo_surface_destroy(surface);
    g_object_unref(layout);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    return picture;
}

POINT tipPlacement(const VisibleTip& tip, SIZE picture, SIZE clientSize)
{
    // Below the pointer (its hot spot plus the arrow's height), but never
    // above the tool's top: the tip belongs to the tool.
    constexpr int kPointerHeight = 20;
    LONG x = tip.mouse.x;
    LONG y = std::max(tip.mouse.y + kPointerHeight, tip.toolRect.top);
    // With the mouse at (790, 390) in an 800 x 400 client, a 108 x 21 tip would start at row 410,
    // so it moves up to 390 - 21 - 2 = 367. Its left edge is then pulled back to 692.
    if (y + picture.cy > clientSize.cy)  // no room below: above the pointer
        y = tip.mouse.y - picture.cy - 2;
    x = std::min(x, clientSize.cx - picture.cx);
    // A tip larger than the client starts at 0, so the beginning of its text stays visible.
    return {std::max<LONG>(x, 0), std::max<LONG>(y, 0)};
}

}  // namespace nuv::sdlhost
