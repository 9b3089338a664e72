// The envelope of an audio selection: its shown curve (the points as the
// envelope smooths or filters them for its curve type) as an anti-aliased
// polyline in the selection's envelope colour, and on the selected line a
// dot in the tick colour for each point over the body.
#include "model/Line.h"
#include "model/Selection.h"
#include "render/AntialiasedLine.h"
#include "render/SelectionPainting.h"

#include <vector>

namespace nuv::render {

void drawSelectionEnvelope(gfx::Canvas& canvas, SelectionPainting& p)
{
    audio::Envelope& envelope = p.selection.state().envelope;
    // The clip's rectangle is known here: the envelope's area follows it in
    // the control's client coordinates (which the mouse editing hit-tests
    // in), and the drawing maps back to this surface.
    const RECT& screen = p.selection.lineRect();
    const int64_t dx = int64_t(screen.left) - p.l, dy = int64_t(screen.top) - p.t;
    const int top = p.t + 1 + p.inset;
    const int64_t height = int64_t(p.shapeBottom()) - top + 1;
    envelope.setClipRect(LONG(limitPixel(p.xs + dx)), LONG(limitPixel(top + dy)),
                         LONG(std::clamp<int64_t>(p.xe - p.xs, 0, INT32_MAX)), LONG(std::max<int64_t>(height, 0)));
    const audio::EnvelopeArea& area = envelope.area();
    if (area.width < 2 || area.height < 1)
        return;
    auto toSurface = [&](const audio::EnvelopePoint& point) {
        const audio::PixelPoint pixel = envelope.toPixel(point);
        return gfx::PointF{double(pixel.x - dx), double(pixel.y - dy)};
    };

    // The envelope stays inside the clip and over the body, never over the
    // header.  While an edge is dragged the curve keeps the mapping of the
    // press, so without this its cut part would go on being drawn into the
    // lane the clip has left.
    const gfx::Rect savedClip = canvas.clip();
    const gfx::Rect clipBox{toInt(p.xs), p.t, toInt(p.xe + 1), p.b};
    canvas.setClip(gfx::Rect{int(p.bodyLeft), p.t, int(p.axisRight + 1), p.b}.intersected(clipBox).intersected(savedClip));

    const int64_t lineType = p.context.look.lineType;
    const double penWidth = double(std::clamp<int64_t>(lineType + 1, 1, 64));
    const gfx::Argb colour = p.state.envelopeColor | 0xFF000000u;
    const std::vector<audio::EnvelopePoint>& curve = envelope.shownCurve();
    std::vector<gfx::PointF> pixels;
    pixels.reserve(curve.size());
    // Integer coordinates name pixel centres, as on the platform.
    for (const audio::EnvelopePoint& point : curve) {
        const gfx::PointF pixel = toSurface(point);
        pixels.push_back({pixel.x + 0.5, pixel.y + 0.5});
    }
    if (penWidth == 1.0) {
        for (size_t i = 1; i < pixels.size(); ++i)
            drawAntialiasedLine(canvas, pixels[i - 1].x - 0.5, pixels[i - 1].y - 0.5, pixels[i].x - 0.5, pixels[i].y - 0.5,
                                colour);
    } else if (pixels.size() > 1) {
        canvas.setAntialias(true);
        canvas.strokePolyline(pixels, gfx::Pen{gfx::SolidBrush{colour}, penWidth});
        canvas.setAntialias(false);
    }

    if (p.context.line.index() == p.context.look.selectedIndex) {
        const double radius = double(std::clamp<int64_t>(lineType + 2, 0, 64));
        const gfx::Brush tick = gfx::SolidBrush{p.state.tickColor | 0xFF000000u};
        canvas.setAntialias(true);
        for (const audio::EnvelopePoint& point : envelope.points()) {
            const gfx::PointF pixel = toSurface(point);
            if (p.inBody(int64_t(pixel.x)) && int64_t(pixel.x) >= p.xs && int64_t(pixel.x) <= p.xe)
                canvas.fillEllipse({pixel.x + 0.5 - radius, pixel.y + 0.5 - radius, 2 * radius, 2 * radius}, tick);
        }
        canvas.setAntialias(false);
    }
    canvas.setClip(savedClip);
}

}  // namespace nuv::render
