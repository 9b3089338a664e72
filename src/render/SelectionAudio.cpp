// The audio kind of selection drawing.  A looped clip is drawn as its
// copies: the head (the partial copy from StartPos to the first repeat
// boundary P0 = StartPos + StartOffset), the whole copies k = 0 ... N - 1 from
// P0 + k L, and the remainder up to EndPos, each a chamfered block with the
// wave image inside.
//
// The wave image is either one whole loop (when a loop or more is in view),
// drawn into every copy, or the visible part of the clip only.  Each block
// draws the image columns between its outlines: a block's columns come from
// the loop image relative to the block's own start, or from the visible-part
// image relative to where that image starts, so every column shows the audio
// under it.
#include "model/Selection.h"
#include "render/Colors.h"
#include "render/Fonts.h"
#include "render/SelectionPainting.h"
#include "platform/gfx/TextStamps.h"

#include <string>

namespace nuv::render {
namespace {

// Widest loop image asked for where a visible-part image would do.
constexpr int64_t kMaxLoopImageWidth = 8192;

int64_t positiveModulo(int64_t a, int64_t b)
{
    const int64_t m = a % b;
    return m < 0 ? m + b : m;
}

std::u16string decimal(int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

struct AudioLayout {
    int64_t L = 0;   // Samples
    int64_t P0 = 0;  // first repeat boundary
    int64_t C = 0;   // content length after the head
    int64_t N = 0;   // whole copies
    int64_t w = 0;   // pixels of one copy
    WaveBand band;
    int imageY = 0;

    WaveImageView image;
    bool loopImage = false;
    int64_t imageOrigin = 0;  // destination x of column 0 of a visible-part image
    int64_t imageEnd = 0;     // the last position the image covers (ve)
};

// Columns [left, right) of the image, where destination column X shows image
// column X - origin, cut at the upper corners to follow the block's
// chamfers (cutLeft from the block's start, cutRight from its end, each less
// the band margin q, because the shape's cut starts q rows above the image).
void drawWavePiece(gfx::Canvas& canvas, const AudioLayout& a, int64_t origin, int64_t left, int64_t right,
                   int64_t cutLeft, int64_t cutRight)
{
    const WaveImageView& image = a.image;
    const gfx::Rect& clip = canvas.clip();
    const int64_t from = std::max<int64_t>({left, origin, clip.left});
    const int64_t to = std::min<int64_t>({right, origin + image.width, clip.right});
    if (to <= from)
        return;
    const int q = a.band.margin;
    const int64_t pieceWidth = right - left;
    const int64_t leftLimit = cutLeft - q;
    const int64_t rightStart = pieceWidth - cutRight + q;
    gfx::Surface& surface = canvas.directPixels();
    for (int row = 0; row < image.height; ++row) {
        const int y = a.imageY + row;
        if (y < clip.top || y >= clip.bottom)
            continue;
        uint32_t* out = surface.row(y);
        for (int64_t x = from; x < to; ++x) {
            const int64_t i = x - left;
            if (cutLeft > 0 && i + row <= leftLimit)
                continue;
            if (cutRight > 0 && i >= rightStart && row <= i - rightStart && row < cutRight - q)
                continue;
            const uint32_t pixel = image.at(int(x - origin), row);
            const uint32_t alpha = pixel >> 24;
            if (alpha == 0xFF) {
                out[x] = pixel;
            } else if (alpha != 0) {
                // Premultiplied source over the opaque destination.
                const uint32_t d = out[x];
                auto channel = [&](int shift) {
                    const uint32_t s = (pixel >> shift) & 0xFF, v = (d >> shift) & 0xFF;
                    return std::min<uint32_t>(255, s + v * (255 - alpha) / 255) << shift;
                };
                out[x] = 0xFF000000u | channel(16) | channel(8) | channel(0);
            }
        }
    }
}

// Asks for the image of the view: one loop when a whole loop is in view,
// else the visible part from the first visible position of the clip.
void prepareImage(SelectionPainting& p, AudioLayout& a)
{
    const WaveImageSource* source = p.context.waveImages;
    if (!source || !*source || a.L < 1 || a.w < 5)
        return;
    const model::SelectionState& s = p.state;
    int64_t vs = std::max<int64_t>(s.startPos, p.view.startView);
    const int64_t ve = std::min<int64_t>(s.endPos, p.view.endView);
    WaveImageRequest request;
    request.loopLength = a.L;
    request.bandTop = a.band.top();
    request.bandBottom = a.band.bottom();
    // A visible part that crosses a loop boundary takes the loop image too
    // (each block then draws its own columns of it), unless one loop is
    // wider than any screen: then the visible part wraps.
    const int64_t first = positiveModulo(vs - a.P0, a.L);
    const bool crosses = first + (ve - vs) > a.L;
    if (ve - std::max<int64_t>(a.P0, p.view.startView) >= a.L || (crosses && a.w - 1 <= kMaxLoopImageWidth)) {
        request.loopImage = true;
        request.width = toInt(a.w - 1);
        request.first = 0;
        request.last = a.L;
    } else {
        request.width = toInt(p.xOf(ve, true) - p.xOf(vs, true));
        request.first = first;
        request.last = first + (ve - vs);
    }
    if (request.width < 1 || request.last <= request.first)
        return;
    a.image = (*source)(p.selection, request);
    if (a.image.empty())
        return;
    a.loopImage = request.loopImage;
    a.imageOrigin = p.xOf(vs, true) + 1;
    a.imageEnd = ve;
}

// The piece of image inside the block whose outline runs from left to right.
void drawBlockImage(gfx::Canvas& canvas, const AudioLayout& a, int64_t loopOrigin, int64_t left, int64_t right,
                    int64_t cutLeft, int64_t cutRight)
{
    if (a.image.empty())
        return;
    drawWavePiece(canvas, a, a.loopImage ? loopOrigin : a.imageOrigin, left + 1, right, cutLeft, cutRight);
}

// N copies narrower than 3 pixels each: one flat block with a count.
void drawDenseCopies(gfx::Canvas& canvas, const SelectionPainting& p, const AudioLayout& a)
{
    const int64_t xa = p.xOf(a.P0, true), xb = p.xOf(p.state.endPos, true);
    const int top = p.t + 1 + p.inset, bottom = p.b - 2 - p.inset;
    fillWithBrush(canvas, {toInt(xa), top, toInt(xb), top + (p.b - 3 - 2 * p.inset) - p.t}, p.brush);
    const std::u16string label = u"Total: " + decimal(a.N) + u" copies";
    const gfx::FontDescription& font = p.context.look.captionFont;
    const gfx::TextSize size = gfx::TextStamps::instance().measure(font, label);
    const gfx::Rect box{toInt(xa), top, toInt(xb), bottom};
    const int x = toInt((xa + xb - size.width) / 2), y = (top + bottom - size.height) / 2;
    canvas.fillRect(gfx::Rect{x, y, x + size.width, y + size.height}.intersected(box), p.background);
    gfx::TextStamps::instance().draw(canvas, font, label, x, y, argbFromOleColor(p.state.textColor), box);
    drawChamferOutline(canvas, xa, top, xb, bottom, 0, 0, p.boundary);
}

void drawCopies(gfx::Canvas& canvas, const SelectionPainting& p, const AudioLayout& a)
{
    if (a.w < 3) {
        drawDenseCopies(canvas, p, a);
        return;
    }
    const int64_t sv = p.view.startView, ev = p.view.endView;
    const int64_t chamfer = a.w <= 2 * p.chamfer ? 0 : p.chamfer;
    // Only the copies near the view: the others all collapse onto its ends.
    const int64_t firstK = std::max<int64_t>(0, geometry::floorDiv(sv - a.P0, a.L) - 1);
    const int64_t lastK = std::min<int64_t>(a.N - 1, geometry::floorDiv(ev - a.P0, a.L) + 1);
    std::optional<int64_t> previousEnd;
    for (int64_t k = firstK; k <= lastK; ++k) {
        const int64_t start = a.P0 + k * a.L, stop = start + a.L;
        int64_t xa = p.xOf(start, true), xb = p.xOf(stop, true);
        if (xa == xb)
            continue;
        int64_t origin = p.xOf(start, false) + 1;
        // Copies abut: rounding never leaves a gap between two of them.
        if (previousEnd && *previousEnd < xa) {
            xa = *previousEnd;
            xb = xa + a.w;
            origin = xa + 1;
        }
        previousEnd = xb;
        int64_t cl = chamfer, cr = chamfer;
        if (start < sv || start > ev || xb - xa < cl)
            cl = 0;
        if (stop < sv || stop > ev || xb - xa < cr)
            cr = 0;
        fillChamferedShape(canvas, xa, xb, p.shapeTop(), p.shapeBottom(), cl, cr, p.brush);
        if (a.w > 4)
            drawBlockImage(canvas, a, origin, xa, xb, cl, cr);
        drawChamferOutline(canvas, xa, p.t + 1 + p.inset, xb, p.b - 2 - p.inset, cl, cr, p.boundary);
    }
}

// The partial copy from StartPos to P0, which plays the end of the source.
void drawHead(gfx::Canvas& canvas, const SelectionPainting& p, const AudioLayout& a)
{
    const model::SelectionState& s = p.state;
    int64_t ws = s.startPos < p.view.startView ? p.xOf(a.P0, true) - p.x1 : p.xOf(a.P0, false) - p.xs;
    ws = std::max<int64_t>(ws, 0);
    int64_t cr = ws > p.chamfer ? p.chamfer : 0;
    if (ws > p.x2 - p.x1 + 1) {
        ws = p.x2 - p.x1 + 1;
        cr = 0;
    }
    if (std::min<int64_t>(s.endPos, p.view.endView) - s.startPos < s.startOffset)
        cr = 0;
    const int64_t right = p.x1 + ws;
    fillChamferedShape(canvas, p.x1, right, p.shapeTop(), p.shapeBottom(), 0, cr, p.brush);
    drawBlockImage(canvas, a, p.xOf(a.P0, false) + 1 - a.w, p.x1, right, 0, cr);
    drawChamferOutline(canvas, p.x1, p.t + 1 + p.inset, right, p.b - 2 - p.inset, 0, cr, p.boundary);
}

// What follows the whole copies up to EndPos.
void drawRemainder(gfx::Canvas& canvas, const SelectionPainting& p, const AudioLayout& a, int64_t c)
{
    const int64_t start = a.P0 + a.N * a.L;
    const int64_t xa = p.xOf(start, true);
    int64_t cl = c;
    if (a.w <= c || p.xe - 1 - p.xOf(start, false) <= c || start < p.view.startView || p.x2 - xa < c)
        cl = 0;
    const int64_t cr = a.image.empty() && p.x2 - xa >= cl + c ? c : 0;
    fillChamferedShape(canvas, xa, p.x2, p.shapeTop(), p.shapeBottom(), cl, cr, p.brush);
    drawBlockImage(canvas, a, p.xOf(start, false) + 1, xa, p.x2, cl, cr);
    drawChamferOutline(canvas, xa, p.t + 1 + p.inset, p.x2, p.b - 2 - p.inset, cl, cr, p.boundary);
}

// While there is no wave image (the import is running): its percentage.
void drawImportPercentage(gfx::Canvas& canvas, const SelectionPainting& p)
{
    const LONG percent = std::clamp<LONG>(p.state.convertPercent.load(), 0, 100);
    const std::u16string text = decimal(percent) + u"%";
    gfx::TextStamps::instance().draw(canvas, progressFont(), text, toInt(p.x1 + 4), p.t - 7 + (p.b - p.t) / 2,
                                     argbFromOleColor(p.state.waveTextColor),
                                     gfx::Rect{toInt(p.x1), p.t, toInt(p.x2), p.b});
}

}  // namespace

void drawAudioSelection(gfx::Canvas& canvas, SelectionPainting& p)
{
    const model::SelectionState& s = p.state;
    if (p.x1 == p.x2 || p.x1 == p.x2 + 1) {
        drawHairline(canvas, p);
        return;
    }
    if (p.x2 < p.x1)
        return;
    AudioLayout a;
    a.L = s.samples;
    a.P0 = int64_t(s.startPos) + s.startOffset;
    a.C = int64_t(s.endPos) - s.startPos - s.startOffset;
    a.N = a.L > 0 && a.C >= a.L ? a.C / a.L : 0;
    a.w = a.L >= 1 ? p.xOf(int64_t(s.startPos) + a.L, false) - p.xs : p.x2 - p.x1;
    a.band = waveBand(p.t, p.b, p.inset, p.labelHeight);
    a.imageY = a.band.top();
    const int64_t c = a.w <= 2 * p.chamfer ? 0 : p.chamfer;

    prepareImage(p, a);
    if (a.N > 0)
        drawCopies(canvas, p, a);
    if (s.startOffset != 0 && p.view.startView < a.P0)
        drawHead(canvas, p, a);
    if (a.C >= 0) {
        if (a.C != a.N * a.L)
            drawRemainder(canvas, p, a, c);
        if (a.image.empty())
            drawImportPercentage(canvas, p);
    }
    if (p.context.look.envelope)
        drawSelectionEnvelope(canvas, p);
}

}  // namespace nuv::render
