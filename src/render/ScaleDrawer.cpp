/*
 * Paints the scale band in layers: drawScale lays the box, then the selected range, then ticks and
 * labels, so each step covers the one before and the order matters. Ticks come from one of two
 * planners, chosen by context.roundSteps, which return columns that the code here only paints.
 * Box, range and ticks all take their x0 from scaleAxis, which keeps them aligned. The zoom
 * buttons have their own entry point and share only the look and context.
 */
#include "render/ScaleDrawer.h"

#include "render/RoundScaleTicks.h"

#include "render/PixelCoordinate.h"

#include "render/ScaleTicks.h"
#include "render/ScaleTimeFormat.h"

#include <algorithm>

namespace nuv::render {

namespace g = geometry;

namespace {

constexpr int kMinorTickLength = 4;
constexpr int kMajorTickLength = 6;
constexpr int kLabelBottomMargin = 8;  // labels end this far above the band's bottom


// The round steps: ticks and labels as planRoundScale lays them.
void drawRoundTicksAndLabels(gfx::Canvas& canvas, const gfx::Rect& rect, const ScaleLook& look,
                             const ScaleContext& context)
{
    const g::TimeAxis axis = scaleAxis(rect, context);
    const int x0 = pixelCoordinate(axis.x0());
    const int textHeight = canvas.measureText(look.font, u"0").height;
    const int clipBottom = rect.bottom - kLabelBottomMargin;
    // Centres the text between the band's top edge and clipBottom. With top 0, bottom 30 and text
    // height 13, clipBottom is 22 and labelTop is (22 + 0 + 1 - 13) / 2 = 5.
    const int labelTop = (clipBottom + rect.top + 1 - textHeight) / 2;
    const gfx::Rect labelArea{x0, labelTop, rect.right - 2, labelTop + textHeight};
    // The planner measures with the font used for drawing below, so the gaps it keeps between
    // labels hold on screen.
    const RoundScalePlan plan = planRoundScale(
        axis, context.view, look.type, context.frameRate, labelArea,
        [&](const std::u16string& text) { return canvas.measureText(look.font, text).width; }, context.markerNumbers);
    const gfx::Rect tickClip{x0 - 1, rect.top, rect.right - 1, rect.bottom};
    for (const RoundTick& tick : plan.ticks) {
        // A tick is two columns wide and is dropped whole when its second column would reach the
        // band's last one. With rect.right 100 a tick at 97 is drawn, one at 98 is not.
        if (tick.x < tickClip.left || tick.x + 1 >= tickClip.right)
            continue;
        const int length = tick.labelled ? kMajorTickLength : kMinorTickLength;
        canvas.fillColumn(tick.x, rect.bottom - length, rect.bottom - 1, look.tick);
        canvas.fillColumn(tick.x + 1, rect.bottom - length, rect.bottom - 1, look.selected);
    }
    const gfx::TextStyle labelStyle{look.captions, std::nullopt, gfx::TextAlign::left};
    const gfx::Rect labelClip{x0, rect.top + 1, rect.right - 2, clipBottom};
    for (const RoundLabel& label : plan.labels)
        canvas.drawText(look.font, label.text, label.rect.left, labelTop, labelStyle, labelClip);
}

void drawTicksAndLabels(gfx::Canvas& canvas, const gfx::Rect& rect, const ScaleLook& look,
                        const ScaleContext& context)
{
    if (context.roundSteps) {
        drawRoundTicksAndLabels(canvas, rect, look, context);
        return;
    }
    const g::TimeAxis axis = scaleAxis(rect, context);
    const int x0 = pixelCoordinate(axis.x0());
    // Spacing rests on this one sample's width, not on the labels actually drawn, unlike the round
    // steps.
    const std::u16string sample = scaleSampleLabel(context.view.endView, look.type);
    const gfx::TextSize sampleSize = canvas.measureText(look.font, sample);
    const ScaleTickPlan plan = planScaleTicks(axis, context.view, sampleSize.width);
    if (plan.ticks.empty())
        return;

    const gfx::Rect labelClip{x0, rect.top + 1, rect.right - 2, rect.bottom - kLabelBottomMargin};
    const int labelTop = (labelClip.bottom + labelClip.top - sampleSize.height) / 2;
    const gfx::TextStyle labelStyle{look.captions, std::nullopt, gfx::TextAlign::left};
    for (const ScaleTick& tick : plan.ticks) {
        const int length = tick.major ? kMajorTickLength : kMinorTickLength;
        canvas.fillColumn(tick.x, rect.bottom - length, rect.bottom - 1, look.tick);
        canvas.fillColumn(tick.x + 1, rect.bottom - length, rect.bottom - 1, look.selected);
        if (!tick.major)
            continue;
        const std::u16string label = scaleLabel(tick.position, look.type, context.frameRate);
        const int width = canvas.measureText(look.font, label).width;
        // The label is centred even when it runs past the band's ends; labelClip cuts it there
        // instead of moving it inside.
        canvas.drawText(look.font, label, tick.x - width / 2, labelTop, labelStyle, labelClip);
    }
}

}  // namespace

g::TimeAxis scaleAxis(const gfx::Rect& scaleRect, const ScaleContext& context)
{
    return {scaleRect.left, scaleRect.right, context.headerLen, context.bodyInset};
}

ScaleRangeSpan selectedRangeSpan(const gfx::Rect& scaleRect, const ScaleLook& look, const ScaleContext& context)
{
    if (look.startSelect == look.endSelect)
        return {};
    const int64_t x0 = scaleAxis(scaleRect, context).x0();
    const int64_t width = int64_t(scaleRect.right) - x0 - 2;
    const int64_t length = context.view.viewLength();
    auto xOf = [&](LONG position) {
        // With x0 64, right 200 and a view of 0 to 1340, width is 134, so position 100 gives 64 +
        // 10 = 74 and position 500 gives 114.
        const int64_t x = x0 + g::mulDiv(int64_t(position) - context.view.startView, width, length);
        // The inner max keeps the upper bound from falling below x0 in a very narrow band;
        // std::clamp requires ordered bounds.
        return std::clamp<int64_t>(x, x0, std::max<int64_t>(x0, int64_t(scaleRect.right) - 1));
    };
    const int64_t start = xOf(look.startSelect);
    const int64_t end = xOf(look.endSelect);
    // Two ends beyond the same side of the view clamp to one column and count as empty. The
    // right-edge test looks at startSelect's column, before the ends are put in order.
    if (start == end || start >= int64_t(scaleRect.right) - 3)
        return {};
    // A selection made backwards has its start right of its end; ordering them here lets callers
    // rely on left <= right.
    return {pixelCoordinate(std::min(start, end)), pixelCoordinate(std::max(start, end))};
}

gfx::Rect scaleBandRect(const gfx::Rect& scaleRect, const ScaleContext& context)
{
    const int x0 = pixelCoordinate(scaleAxis(scaleRect, context).x0());
    return {x0 - 1, scaleRect.top, scaleRect.right, scaleRect.bottom};
}

void drawScale(gfx::Canvas& canvas, const gfx::Rect& scaleRect, const ScaleLook& look, const ScaleContext& context)
{
    drawBox(canvas, scaleBandRect(scaleRect, context), context.headerBoxStyle, look.border, look.back, context.edges);

    const ScaleRangeSpan range = selectedRangeSpan(scaleRect, look, context);
    // Inset by one pixel at top and bottom so the box's edges stay visible.
    if (range.right > range.left)
        canvas.fillRect({range.left, scaleRect.top + 1, range.right, scaleRect.bottom - 1}, look.selected);

    drawTicksAndLabels(canvas, scaleRect, look, context);
}

void drawZoomButtons(gfx::Canvas& canvas, const std::array<gfx::Rect, kZoomButtonCount>& buttons,
                     const ScaleLook& look, const ScaleContext& context)
{
    if (!look.zoomButtons)
        return;
    // Works on a copy because the face colour comes from the scale's look, replacing whatever
    // zoomLook carries.
    ZoomButtonLook buttonLook = context.zoomLook;
    buttonLook.face = look.back;
    // One index selects the rectangle, the glyph and the pressed flag, so ZoomGlyph's values must
    // keep the order of the rectangles.
    for (int i = 0; i < kZoomButtonCount; ++i)
        drawZoomButton(canvas, buttons[i], static_cast<ZoomGlyph>(i), context.pressed[i], buttonLook);
}

}  // namespace nuv::render
