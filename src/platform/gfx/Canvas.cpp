/*
 * Draws on one surface in two ways, by writing pixel rows directly and by issuing cairo paths, and
 * keeps each from working on stale memory. Direct primitives cut their rectangle to m_clip
 * themselves and then call beginDirect; path primitives call beginCairo, which returns a context
 * already clipped to that same rectangle. At most one of m_directPending and m_cairoPending is
 * set, so a run of calls of one kind pays for the flush or dirty mark once, at the switch. The
 * destructor settles what is left.
 */
#include "platform/gfx/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace nuv::gfx {
namespace {

void setSource(cairo_t* cr, Argb colour)
{
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0,
                          ((colour >> 24) & 0xFF) / 255.0);
}

void addColourStop(cairo_pattern_t* pattern, double offset, Argb colour)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                      (colour & 0xFF) / 255.0, ((colour >> 24) & 0xFF) / 255.0);
}

// The low bits alone decide, so tile and surface coordinates give the same answer: percent50 sets
// (0, 0) and (1, 1) but not (1, 0), and vertical sets x = 0, 8, 16.
bool hatchForeground(HatchStyle style, int x, int y)
{
    switch (style) {
    case HatchStyle::percent50: return ((x + y) & 1) == 0;
    case HatchStyle::vertical: return (x & 7) == 0;
    case HatchStyle::horizontal: return (y & 7) == 0;
    }
    return false;
}

// An 8 x 8 repeating pattern, anchored at the surface origin.
cairo_pattern_t* hatchPattern(const HatchBrush& hatch)
{
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    // The tile is written without cairo's knowledge, so the flush comes before the first write and
    // the dirty mark after the last.
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x)
            row[x] = hatchForeground(hatch.style, x, y) ? hatch.foreground : hatch.background;
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference to the tile, which therefore lives as long as the
    // pattern. The caller owns the returned pattern.
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    return pattern;
}

}  // namespace

// No cairo context is made here; beginCairo creates it on first use. The target is held by
// reference and must outlive the canvas.
Canvas::Canvas(Surface& target) : m_surface(target), m_clip(target.bounds()) {}

Canvas::~Canvas()
{
    if (m_cr) {
        // The flush then puts finished cairo drawing into pixel memory for whoever reads the
        // surface next.
        cairo_destroy(m_cr);
        m_surface.flush();
    }
    if (m_directPending)
        m_surface.markDirty();
}

void Canvas::setClip(const Rect& rect)
{
    m_clip = rect.intersected(m_surface.bounds());
    // Rectangles that do not meet can give a right edge left of the left one; zeroing keeps
    // negative sizes out of the cairo clip.
    if (m_clip.empty())
        m_clip = {0, 0, 0, 0};
    if (m_cr) {
        // A cairo clip can only shrink, so the old one is dropped first; otherwise drawText could
        // not widen it again afterwards.
        cairo_reset_clip(m_cr);
        cairo_rectangle(m_cr, m_clip.left, m_clip.top, m_clip.width(), m_clip.height());
        cairo_clip(m_cr);
    }
}

void Canvas::beginDirect()
{
    if (m_cairoPending) {
        m_surface.flush();
        m_cairoPending = false;
    }
    m_directPending = true;
}

cairo_t* Canvas::beginCairo()
{
    if (m_directPending) {
        m_surface.markDirty();
        m_directPending = false;
    }
    // A clip set before the context existed was only stored in m_clip, so it is applied on
    // creation.
    if (!m_cr) {
        m_cr = cairo_create(m_surface.cairoSurface());
        cairo_rectangle(m_cr, m_clip.left, m_clip.top, m_clip.width(), m_clip.height());
        cairo_clip(m_cr);
    }
    // Set on each call, because setAntialias changes only the flag and an existing context would
    // keep its old mode.
    cairo_set_antialias(m_cr, m_antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    m_cairoPending = true;
    return m_cr;
}

// ---- pixel-exact primitives ----

void Canvas::fillRect(const Rect& rect, Argb colour)
{
    const Rect area = rect.intersected(m_clip);
    // Without this return a negative width would turn into a huge size_t count.
    if (area.empty())
        return;
    beginDirect();
    const size_t width = static_cast<size_t>(area.width());
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(m_surface.row(y) + area.left, width, colour);
}

void Canvas::fillRect(const Rect& rect, const HatchBrush& hatch)
{
    if ((hatch.foreground >> 24) != 0xFF || (hatch.background >> 24) != 0xFF) {
        const Rect area = rect.intersected(m_clip);
        if (area.empty())
            return;
        const PointF corners[] = {{double(area.left), double(area.top)},
                                  {double(area.right), double(area.top)},
                                  {double(area.right), double(area.bottom)},
                                  {double(area.left), double(area.bottom)}};
        fillPolygon(corners, hatch);
        return;
    }
    const Rect area = rect.intersected(m_clip);
    if (area.empty())
        return;
    beginDirect();
    // Every hatch repeats every 8 pixels both ways.
    for (int y = area.top; y < area.bottom; ++y) {
        // One row of the hatch is worked out and then repeated. Indexing by the surface x, not by
        // the distance from area.left, keeps the anchor: a fill starting at x = 13 begins with
        // pattern[5].
        Argb pattern[8];
        for (int x = 0; x < 8; ++x)
            pattern[x] = hatchForeground(hatch.style, x, y & 7) ? hatch.foreground : hatch.background;
        uint32_t* out = m_surface.row(y);
        for (int x = area.left; x < area.right; ++x)
            out[x] = pattern[x & 7];
    }
}

void Canvas::copyFrom(const Surface& source, const Rect& sourceRect, int destX, int destY)
{
    combine(source, sourceRect, destX, destY, RasterOp::copy);
}

void Canvas::combine(const Surface& source, const Rect& sourceRect, int destX, int destY, RasterOp op)
{
    // Clip the source to its surface, then the destination to the clip, and
    // carry each cut over to the other side.
    Rect from = sourceRect.intersected(source.bounds());
    // With sourceRect.left = -2 and destX = 10, the source is cut to start at 0 and destX becomes
    // 12. If the clip then starts at 15, from.left becomes 0 + (15 - 12) = 3, so each remaining
    // pixel lands where the uncut copy would have put it.
    destX += from.left - sourceRect.left;
    destY += from.top - sourceRect.top;
    const Rect to = Rect{destX, destY, destX + from.width(), destY + from.height()}.intersected(m_clip);
    if (to.empty())
        return;
    from = {from.left + (to.left - destX), from.top + (to.top - destY), 0, 0};
    source.flush();
    beginDirect();
    const size_t width = static_cast<size_t>(to.width());
    for (int y = 0; y < to.height(); ++y) {
        const uint32_t* in = source.row(from.top + y) + from.left;
        uint32_t* out = m_surface.row(to.top + y) + to.left;
        switch (op) {
        case RasterOp::copy:
            if (&source == &m_surface)
                std::memmove(out, in, width * 4);
            else
                std::memcpy(out, in, width * 4);
            break;
        case RasterOp::bitAnd:
            // A white source pixel keeps the colour beneath it and a black one makes it black.
            for (size_t x = 0; x < width; ++x)
                out[x] = (out[x] & in[x]) | 0xFF000000u;
            break;
        case RasterOp::bitOr:
            // Here black keeps the colour beneath and white makes it white.
            for (size_t x = 0; x < width; ++x)
                out[x] = (out[x] | in[x]) | 0xFF000000u;
            break;
        }
    }
}

// ---- text ----

TextSize Canvas::measureText(const FontDescription& font, std::u16string_view text, TextAlign align)
{
    return TextEngine::instance().measure(font, text, align);
}

void Canvas::drawText(const FontDescription& font, std::u16string_view text, int x, int y, const TextStyle& style,
                      const std::optional<Rect>& clipRect)
{
    // The clip is shared state, so a clipRect narrows it only for this call and the saved one is
    // put back at the end.
    const Rect saved = m_clip;
    if (clipRect)
        setClip(clipRect->intersected(saved));
    if (!m_clip.empty()) {
        if (style.background) {
            const TextSize size = measureText(font, text, style.align);
            fillRect({x, y, x + size.width, y + size.height}, *style.background);
        }
        if (!text.empty()) {
            const bool antialias = m_antialias;
            // Must be set before beginCairo, which copies the flag into the context; the canvas's
            // own setting returns right after the draw.
            m_antialias = true;  // glyphs are always smoothed
            TextEngine::instance().draw(beginCairo(), font, text, x, y, style.colour, style.align);
            m_antialias = antialias;
        }
    }
    if (clipRect)
        setClip(saved);
}

// ---- paths ----

void Canvas::applyBrush(const Brush& brush)
{
    // Needs the context from beginCairo. Brush coordinates are read under the current transform,
    // so callers undo any scaling first.
    if (const auto* solid = std::get_if<SolidBrush>(&brush)) {
        setSource(m_cr, solid->colour);
    } else if (const auto* gradient = std::get_if<LinearGradientBrush>(&brush)) {
        cairo_pattern_t* pattern =
            cairo_pattern_create_linear(gradient->point1.x, gradient->point1.y, gradient->point2.x, gradient->point2.y);
        addColourStop(pattern, 0.0, gradient->colour1);
        addColourStop(pattern, 1.0, gradient->colour2);
        // Past point2 the colours start again at colour1: for a gradient from x = 0 to x = 100, x
        // = 150 looks like x = 50.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_set_source(m_cr, pattern);
        // The context keeps its own reference to the source, so ours can be released at once.
        cairo_pattern_destroy(pattern);
    } else if (const auto* hatch = std::get_if<HatchBrush>(&brush)) {
        cairo_pattern_t* pattern = hatchPattern(*hatch);
        cairo_set_source(m_cr, pattern);
        cairo_pattern_destroy(pattern);
    }
}

void Canvas::fillPolygon(std::span<const PointF> points, const Brush& brush)
{
    if (points.size() < 3 || m_clip.empty())
        return;
    cairo_t* cr = beginCairo();
    cairo_new_path(cr);
    // After cairo_new_path the first cairo_line_to acts as a move, so the first point needs no
    // special case.
    for (const PointF& p : points)
        cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
    applyBrush(brush);
    cairo_fill(cr);
}

// The pen width is rounded to decide the offset. Width 1 is odd, so x = 5 is stroked at 5.5 and
// covers 5 to 6; width 2 is even, gets no offset and covers 4 to 6.
void Canvas::strokePolyline(std::span<const PointF> points, const Pen& pen, bool closed)
{
    if (points.empty() || m_clip.empty() || !(pen.width > 0))
        return;
    cairo_t* cr = beginCairo();
    // Without anti-aliasing an odd pen width is centred on the pixel centres,
    // so that integer coordinates name pixels.
    const double offset = !m_antialias && (static_cast<long>(pen.width + 0.5) % 2 == 1) ? 0.5 : 0.0;
    cairo_new_path(cr);
    for (const PointF& p : points)
        cairo_line_to(cr, p.x + offset, p.y + offset);
    if (closed)
        cairo_close_path(cr);
    cairo_set_line_width(cr, pen.width);
    // Square caps add half the pen width at each end, so a one-pixel line from y = 2 to y = 6
    // includes row 6.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    applyBrush(pen.brush);
    cairo_stroke(cr);
}

void Canvas::fillEllipse(const RectF& bounds, const Brush& brush)
{
    // The negated comparisons turn away NaN as well as zero and negative sizes, which would give
    // cairo an unusable scale.
    if (!(bounds.width > 0) || !(bounds.height > 0) || m_clip.empty())
        return;
    cairo_t* cr = beginCairo();
    cairo_new_path(cr);
    cairo_save(cr);
    // A unit circle is stretched to fit: bounds at (10, 20) sized 40 x 20 give the centre (30, 30)
    // and radii 20 and 10.
    cairo_translate(cr, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    cairo_scale(cr, bounds.width / 2, bounds.height / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    // The path survives the restore but the scaling does not, so the brush is applied in surface
    // pixels.
    cairo_restore(cr);
    applyBrush(brush);
    cairo_fill(cr);
}

void Canvas::drawImage(const Surface& image, const RectF& sourceRect, const RectF& destRect)
{
    if (!(sourceRect.width > 0) || !(sourceRect.height > 0) || !(destRect.width > 0) || !(destRect.height > 0) ||
        m_clip.empty())
        return;
    image.flush();
    cairo_t* cr = beginCairo();
    cairo_save(cr);
    cairo_rectangle(cr, destRect.x, destRect.y, destRect.width, destRect.height);
    cairo_clip(cr);
    cairo_translate(cr, destRect.x, destRect.y);
    cairo_scale(cr, destRect.width / sourceRect.width, destRect.height / sourceRect.height);
    // With a source x of 8, a destination x of 100 and a scale of 2, image column 8 lands at 100
    // and column 9 at 102.
    cairo_set_source_surface(cr, image.cairoSurface(), -sourceRect.x, -sourceRect.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Padding repeats the image's edge pixels, so the bilinear filter does not blend its border
    // with transparency. Both settings belong to the source pattern and must follow
    // cairo_set_source_surface.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace nuv::gfx
