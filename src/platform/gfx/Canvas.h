// Drawing on a Surface.  Two families of primitives:
//
// * GDI-style, pixel-exact: rectangle fills, columns, block copies and the
//   AND/OR combinations of glyph bitmaps write the pixels directly (no
//   anti-aliasing, integer rectangles, half-open).  These are the fast paths
//   a frame spends most of its pixels on.
// * Paths through cairo: polygons, polylines, ellipses, scaled images, with
//   solid, gradient and hatch brushes.  Anti-aliasing is off unless
//   setAntialias(true); with it off, integer coordinates name pixels as GDI
//   does: a one-pixel pen from (x, y0) to (x, y1) covers column x, and the
//   half-pixel offset that cairo needs for that is added here.
//
// Text goes through TextEngine, so a measured width is the drawn width.
//
// Every primitive honours the clip rectangle (the surface's bounds by
// default).  A Canvas is cheap; make one per drawing pass.
#pragma once

#include "platform/gfx/Brush.h"
#include "platform/gfx/FontDescription.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/TextEngine.h"

#include <optional>
#include <span>
#include <string_view>

namespace nuv::gfx {

enum class RasterOp { copy, bitAnd, bitOr };

struct TextStyle {
    Argb colour = 0xFF000000u;
    // Filled behind the text's logical box when set (an opaque background).
    std::optional<Argb> background;
    TextAlign align = TextAlign::left;
};

class Canvas {
public:
    explicit Canvas(Surface& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Surface& surface() { return m_surface; }
    // The surface for writing pixels directly: pending cairo drawing is
    // finished first, and cairo learns of the writes before it draws again.
    Surface& directPixels()
    {
        beginDirect();
        return m_surface;
    }

    // ---- clip ----
    const Rect& clip() const { return m_clip; }
    // Limits drawing to rect within the surface.
    void setClip(const Rect& rect);

    // ---- pixel-exact primitives ----
    void fillRect(const Rect& rect, Argb colour);
    void fillColumn(int x, int top, int bottom, Argb colour) { fillRect({x, top, x + 1, bottom}, colour); }
    // The pixels of rect in the hatch, anchored at the surface origin: the
    // same pixels fillPolygon paints with it over rect's corners.  A hatch of
    // a translucent colour goes through fillPolygon (it blends).
    void fillRect(const Rect& rect, const HatchBrush& hatch);
    // Copies sourceRect of source to (destX, destY), replacing the pixels.
    void copyFrom(const Surface& source, const Rect& sourceRect, int destX, int destY);
    // Combines sourceRect of source with the pixels at (destX, destY): copy,
    // bitwise AND or bitwise OR of the colour channels (alpha stays opaque).
    void combine(const Surface& source, const Rect& sourceRect, int destX, int destY, RasterOp op);

    // ---- text ----
    TextSize measureText(const FontDescription& font, std::u16string_view text, TextAlign align = TextAlign::left);
    // Draws with the top-left corner of the text's logical box at (x, y);
    // clipped to clipRect (within the canvas clip) when given.
    void drawText(const FontDescription& font, std::u16string_view text, int x, int y, const TextStyle& style,
                  const std::optional<Rect>& clipRect = std::nullopt);

    // ---- paths ----
    void setAntialias(bool on) { m_antialias = on; }
    bool antialias() const { return m_antialias; }
    void fillPolygon(std::span<const PointF> points, const Brush& brush);
    void strokePolyline(std::span<const PointF> points, const Pen& pen, bool closed = false);
    void fillEllipse(const RectF& bounds, const Brush& brush);
    // Draws sourceRect of image scaled into destRect (bilinear).
    void drawImage(const Surface& image, const RectF& sourceRect, const RectF& destRect);

private:
    // Direct pixel writes and cairo drawing must not overlap unseen: each
    // switch flushes cairo or tells it about the written pixels.
    void beginDirect();
    cairo_t* beginCairo();
    void applyBrush(const Brush& brush);

    Surface& m_surface;
    cairo_t* m_cr = nullptr;
    Rect m_clip;
    bool m_antialias = false;
    bool m_cairoPending = false;
    bool m_directPending = false;
};

}  // namespace nuv::gfx
