/*
 * Paints one line from back to front: header box and fill, check box, caption, body box, then the
 * selections in index order. The order matters, because the body box covers what the header steps
 * let run into it. One colour set is resolved up front and shared by all steps. The clip is
 * narrowed for the whole run and restored at the end, and the check box's rectangle goes back to
 * the caller.
 */
#include "render/LineDrawer.h"

#include "model/Line.h"
#include "model/Selection.h"
#include "render/Glyphs.h"
#include "render/ItemColourSet.h"
#include "render/LevelTicks.h"
#include "render/Primitives.h"
#include "render/SelectionDrawer.h"

namespace nuv::render {
namespace {

// The check box: a 13 x 13 square (flat with bsSingle, sunken otherwise)
// vertically centred in the line, and the black mark over it when checked.
RECT drawCheckBox(gfx::Canvas& canvas, const gfx::Rect& rect, const model::Line& line, const LineLook& look,
                  const ItemColourSet& colours)
{
    const int l = rect.left;
    // Centring rounds down: a line from 10 to 40 gives (50 - 13) / 2 = 18, so the box covers rows
    // 18 to 30 and the mark's bitmap starts at row 17.
    const int y0 = (rect.top + rect.bottom - 13) / 2;
    const BorderStyle style = look.borderStyle == bsSingle ? bsSingle : bsLowered;
    drawBox(canvas, {l + 4, y0, l + 17, y0 + 13}, style, colours.back, colours.back, look.edges);
    if (line.state().checked != VARIANT_FALSE) {
        const gfx::Rect glyph{0, 0, kCheckMarkSize, kCheckMarkSize};
        // OR has to come first: it turns the mark's pixels white, and AND then turns them black.
        // Swapped, the mark would end up white.
        canvas.combine(checkMarkWhiteOnBlack(), glyph, l + 5, y0 - 1, gfx::RasterOp::bitOr);
        canvas.combine(checkMarkBlackOnWhite(), glyph, l + 5, y0 - 1, gfx::RasterOp::bitAnd);
    }
    return RECT{l + 4, y0 + look.scaleHeight, l + 17, y0 + 13 + look.scaleHeight};
}

}  // namespace

RECT drawLine(gfx::Canvas& canvas, const gfx::Rect& rect, const model::Line& line, const LineLook& look,
              const WaveImageSource* waveImages)
{
    if (line.beingDestroyed())
        return RECT{};
    const gfx::Rect savedClip = canvas.clip();
    canvas.setClip(rect.intersected(savedClip));
    const auto [l, t, r, b] = rect;
    const ItemColourSet colours = lineColourSet(line, look.selectedIndex);

    drawBox(canvas, rect, look.headerBoxStyle(), colours.border, colours.border, look.edges);
    const int bodyLeft = look.bodyLeft(l);
    canvas.fillRect({l + 1, t + 1, bodyLeft, b - 1}, colours.captionBack);

    RECT checkBox{};
    int captionX = l + 3;
    if (line.state().checkBox != VARIANT_FALSE) {
        checkBox = drawCheckBox(canvas, rect, line, look, colours);
        captionX = l + 20;
    }

    const std::u16string& caption = line.state().caption;
    if (!caption.empty()) {
        const gfx::TextSize size = canvas.measureText(look.captionFont, caption);
        // The text is not shortened to the header's width. Where a long caption runs into the
        // body, the body box painted next covers it.
        canvas.drawText(look.captionFont, caption, captionX, (t + b - size.height) / 2,
                        gfx::TextStyle{colours.caption, colours.captionBack});
    }

    const gfx::Rect body{l + look.headerLen + 4, t + 1, r - 1, b - 1};
    drawBox(canvas, body, look.bodyBoxStyle(), 0, colours.back, look.edges);

    // Selections in index order.  Beside each audio selection the header
    // shows the level ticks.
    const SelectionDrawContext selectionContext{look, rect, colours, line, waveImages, {}};
    for (const ComPtr<model::Selection>& selection : line.selections()) {
        if (!selection)
            continue;
        const model::SelectionState& state = selection->state();
        const bool ticks = look.levelTick && state.contentKind == model::ContentKind::audio;
        if (ticks) {
            // The band is worked out from this selection's own label height, so two audio
            // selections of one line can put their ticks on different rows.
            const int label = labelHeight(canvas, look.captionFont, state.text);
            drawLevelTicks(canvas, body.left, waveBand(body.top, body.bottom, look.bodyInset(), label), colours);
        }
        drawSelection(canvas, selectionContext, *selection, ticks);
    }
    canvas.setClip(savedClip);
    return checkBox;
}

}  // namespace nuv::render
