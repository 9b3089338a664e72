#include "render/SelectionDrawer.h"

#include "model/Line.h"
#include "model/Selection.h"
#include "render/Colors.h"
#include "render/Primitives.h"
#include "render/SelectionPainting.h"
#include "platform/gfx/TextStamps.h"

#include <cmath>

namespace nuv::render {

namespace g = geometry;

namespace {

struct SelectionColours {
    OLE_COLOR main, end, boundary;
};

// The active selection of the selected, enabled line takes the Actived
// colours, its other selections the Selected ones; every other selection
// its normal colours.
SelectionColours coloursOf(const SelectionDrawContext& context, const model::Selection& selection)
{
    const model::SelectionState& s = selection.state();
    const model::LineState& line = context.line.state();
    const bool selectedLine = context.line.index() == context.look.selectedIndex;
    if (selectedLine && line.enabled != VARIANT_FALSE) {
        if (line.activedSelection == selection.index())
            return {s.activedColor, s.activedColorEnd, s.activedBoundaryColor};
        return {s.selectedColor, s.selectedColorEnd, s.selectedBoundaryColor};
    }
    return {s.color, s.colorEnd, s.boundaryColor};
}

// Plain and video selections: the fill and the rectangle outline.
void drawPlainBody(gfx::Canvas& canvas, const SelectionPainting& p)
{
    if (p.x1 == p.x2 + 1) {
        drawHairline(canvas, p);
        return;
    }
    if (p.x2 < p.x1)
        return;
    fillWithBrush(canvas, {toInt(p.x1), p.t + 1 + p.inset, toInt(p.x2), p.b - 2 - p.inset}, p.brush);
    drawChamferOutline(canvas, p.x1, p.t + 1 + p.inset, p.x2, p.b - 2 - p.inset, 0, 0, p.boundary);
}

// The video picture at the selection's left, as high as the body allows
// and 4:3 wide, cut where the selection's start is scrolled out or where the
// selection is narrower than the picture.
void drawVideoPicture(gfx::Canvas& canvas, const SelectionPainting& p)
{
    const model::VideoPicture& picture = p.state.video;
    if (picture.empty() || p.x2 - p.x1 <= 3)
        return;
    const int64_t h = int64_t(p.b - p.t) - (2 * p.inset + 6);
    int64_t w = h * 4 / 3;
    if (h <= 0 || w <= 0)
        return;
    double sourceX = 0;
    const int64_t pictureLeft = p.xs + 1 + p.inset;
    if (pictureLeft < p.x1)
        sourceX = std::trunc(double(picture.width) * double(p.x1 - pictureLeft) / double(w));
    if (p.xe - p.xs < w + 4)
        w = (p.xe - p.xs) - 4;
    double sourceWidth = picture.width;
    if (p.x1 + 4 + w > p.x2) {
        sourceWidth = std::trunc(double(p.x2 - p.x1 - 4) / double(w) * picture.width);
        w = p.x2 - p.x1 - 4;
    }
    sourceWidth = std::min(sourceWidth, picture.width - sourceX);
    if (w <= 0 || sourceWidth <= 0)
        return;
    const auto image = gfx::Surface::wrap(picture.pixels.data(), picture.width, picture.height, picture.width * 4);
    if (!image)
        return;
    canvas.drawImage(*image, {sourceX, 0, sourceWidth, double(picture.height)},
                     {double(p.x1 + 1 + p.inset), double(p.t + 3 + p.inset), double(w), double(h)});
}

// Fade guides: a vertical line in the boundary colour at the end of the
// fade-in and at the start of the fade-out; plain selections also show the
// ramp from the line's back colour into the selection.
void drawFadeGuides(gfx::Canvas& canvas, const SelectionPainting& p)
{
    const model::SelectionState& s = p.state;
    const int64_t fadeIn = p.xOf(int64_t(s.startPos) + s.fadeInLen, false);
    const int64_t fadeOut = p.xOf(int64_t(s.endPos) - s.fadeOutLen, false);
    auto limited = [&](int64_t x) { return std::max(std::min(x, p.xe - 1), p.xs); };
    const int64_t fi = limited(fadeIn);
    const int64_t fo = limited(fadeOut);
    const bool ramps = s.contentKind != 1 && s.contentKind != 2;
    const int64_t clipLeft = p.x1;       // PosToX(StartPos, clamp)
    const int64_t clipRight = p.x2;      // PosToX(EndPos, clamp) - 1
    const int rampTop = p.t + 3 + p.inset, rampBottom = p.b - 3 - p.inset;
    auto guide = [&](int64_t x, bool isFadeIn) {
        if (!p.inBody(x) || x == 0)
            return;
        if (ramps) {
            if (isFadeIn)
                drawGradientColumns(canvas, {toInt(p.xs), rampTop, toInt(x), rampBottom}, p.context.colours.back,
                                    p.main, clipLeft, clipRight);
            else
                drawGradientColumns(canvas, {toInt(x), rampTop, toInt(p.xe), rampBottom}, p.main,
                                    p.context.colours.back, clipLeft, clipRight);
        }
        canvas.fillColumn(toInt(x), p.t + 2 + p.inset, p.b - 2 - p.inset, p.boundary);
    };
    guide(fi, true);
    guide(fo, false);
}

// The label: along the bottom of an audio selection, repeated once per
// screen width of the body so that a long clip shows it wherever it is
// scrolled; centred on every other kind.
void drawLabel(gfx::Canvas& canvas, const SelectionPainting& p)
{
    if (!p.label)
        return;
    const gfx::TextStamp& label = *p.label;
    const gfx::TextSize size = label.size;
    const gfx::Argb colour = argbFromOleColor(p.state.textColor);
    if (p.state.contentKind == 2) {
        const int top = p.b - size.height - 4;
        const gfx::Rect clip{toInt(p.x1), top, toInt(p.x2), p.b};
        const gfx::Rect visible = clip.intersected(canvas.clip());
        if (visible.empty())
            return;
        const int64_t stride = std::max<int64_t>(1, int64_t(p.r) - p.bodyLeft);
        int64_t x = p.xs + size.height;
        // Copies left of the visible part are skipped in one step; a copy
        // after the first is drawn only while it ends before the clip does.
        if (x + size.width <= visible.left && x + size.width < p.xe) {
            const int64_t skip = (visible.left - (x + size.width)) / stride;
            x += skip * stride;
            if (skip > 0 && x + size.width >= p.xe)
                return;
        }
        do {
            if (x < visible.right && x + size.width > visible.left)
                gfx::TextStamps::draw(canvas, label, toInt(x), top, colour, clip);
            x += stride;
        } while (x + size.width < p.xe && x < visible.right);
        return;
    }
    const int64_t top = p.t + 2 + p.inset, bottom = p.b - p.inset;
    const int64_t x = (p.xs + p.xe - size.width) / 2;
    const int64_t y = (top + bottom - size.height) / 2;
    const gfx::Rect clip{toInt(std::max<int64_t>(p.xs, p.bodyLeft - p.inset + 1)), int(top),
                         toInt(std::min<int64_t>(p.xe, p.r - 1)), int(bottom)};
    gfx::TextStamps::draw(canvas, label, toInt(x), int(y), colour, clip);
}

}  // namespace

SelectionPainting::SelectionPainting(const SelectionDrawContext& context, model::Selection& selection,
                                     bool levelTicksDrawn)
    : context(context), selection(selection), state(selection.state())
{
    const LineLook& look = context.look;
    l = context.lineRect.left;
    t = context.lineRect.top;
    r = context.lineRect.right;
    b = context.lineRect.bottom;
    inset = look.bodyInset();
    axis = g::TimeAxis{l, r, look.headerLen, inset};
    view = g::ViewRange{look.startView, look.endView, look.startView, look.endView};
    bodyLeft = axis.x0();
    axisRight = int64_t(r) - 2 - inset;
    chamfer = std::max<int64_t>(look.chamfer, 0);
    x1 = xOf(state.startPos, true);
    x2 = xOf(state.endPos, true) - 1;
    xs = xOf(state.startPos, false);
    xe = xOf(state.endPos, false);

    const SelectionColours colours = coloursOf(context, selection);
    main = argbFromOleColor(colours.main);
    end = argbFromOleColor(colours.end);
    boundary = argbFromOleColor(colours.boundary);
    background = levelTicksDrawn ? context.colours.back : main;
    brush = SelectionBrush{main, end, look.gradient, t + 1 + inset, (b - 2 - 2 * inset) - t};
}

void drawHairline(gfx::Canvas& canvas, const SelectionPainting& p)
{
    if (p.x1 == p.xOf(p.view.startView, true))
        return;
    canvas.fillColumn(toInt(p.x1), p.t + 1 + p.inset, p.b - 1 - p.inset, p.boundary);
}

void drawSelection(gfx::Canvas& canvas, const SelectionDrawContext& context, model::Selection& selection,
                   bool levelTicksDrawn)
{
    const model::SelectionState& s = selection.state();
    if (s.visible == VARIANT_FALSE || selection.stopping())
        return;
    if (s.startPos > context.look.endView || s.endPos < context.look.startView)
        return;
    SelectionPainting paint(context, selection, levelTicksDrawn);
    context.gradientRows.prepare(paint.brush, std::max(paint.t, canvas.clip().top),
                                 std::min(paint.b, canvas.clip().bottom));
    if (!s.text.empty()) {
        paint.label = gfx::TextStamps::instance().find(context.look.captionFont, s.text);
        paint.labelHeight = paint.label->size.height;
    }

    if (s.contentKind == 2) {
        drawAudioSelection(canvas, paint);
    } else {
        drawPlainBody(canvas, paint);
        if (s.contentKind == 1)
            drawVideoPicture(canvas, paint);
    }
    if (s.fadeEnabled != VARIANT_FALSE)
        drawFadeGuides(canvas, paint);
    drawLabel(canvas, paint);
}

}  // namespace nuv::render
