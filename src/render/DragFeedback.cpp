#include "render/DragFeedback.h"

#include "render/Primitives.h"

#include <algorithm>
#include <array>

namespace nuv::render {

namespace {

constexpr gfx::Argb kWhite = 0xFFFFFFFFu;
constexpr gfx::Argb kBlack = 0xFF000000u;

// Pixel-exact: the hatch fills whole pixels of rect, anchored at the surface origin.
void fillHatched(gfx::Canvas& canvas, const gfx::Rect& rect, const gfx::HatchBrush& hatch)
{
    if (rect.empty())
        return;
    const std::array<gfx::PointF, 4> corners{{{double(rect.left), double(rect.top)},
                                              {double(rect.right), double(rect.top)},
                                              {double(rect.right), double(rect.bottom)},
                                              {double(rect.left), double(rect.bottom)}}};
    canvas.fillPolygon(corners, hatch);
}

// A vertical guide from the top of the control to the scale's bottom (the
// lines' bottom with scsFull), where its column is visible.
gfx::Rect drawGuide(gfx::Canvas& canvas, const CursorFrame& frame, int x, const DragFeedbackLook& look)
{
    if (!frame.visible(x))
        return {};
    const int bottom = look.cursorType == scsFull ? frame.area.bottom - frame.hScrollHeight
                                                  : frame.area.top + frame.scaleHeight;
    drawCursorLine(canvas, x, 0, bottom, look.guideColour, frame.style);
    return bottom > 0 ? gfx::Rect{x, 0, x + 1, bottom} : gfx::Rect{};
}

// The ghost: a rectangle outline of a 3-pixel pen centred on its edges,
// then the guides at its start and end.
gfx::Rect drawSelectionFeedback(gfx::Canvas& canvas, const CursorFrame& frame, const DragFeedbackState& state,
                                const DragFeedbackLook& look)
{
    const int x0 = state.refused ? state.originStart : state.ghostStart;
    const int x1 = state.refused ? state.originEnd : state.ghostEnd;
    const int top = state.bandTop + (look.borderStyle == bsNone ? 4 : 5);
    const int bottom = top + (state.bandBottom - state.bandTop) - 8;
    const gfx::HatchBrush hatch{gfx::HatchStyle::percent50, kWhite, kBlack};
    fillHatched(canvas, {x0 - 1, top - 1, x1 + 2, top + 2}, hatch);
    fillHatched(canvas, {x0 - 1, bottom - 1, x1 + 2, bottom + 2}, hatch);
    fillHatched(canvas, {x0 - 1, top + 2, x0 + 2, bottom - 1}, hatch);
    fillHatched(canvas, {x1 - 1, top + 2, x1 + 2, bottom - 1}, hatch);
    gfx::Rect area{x0 - 1, std::min(top, bottom) - 1, std::max(x0, x1) + 2, std::max(top, bottom) + 2};
    area = area.united(drawGuide(canvas, frame, x0, look));
    return area.united(drawGuide(canvas, frame, x1, look));
}

// Each grouped selection's chamfered outline with a 2-pixel pen, moved by dx.
gfx::Rect drawGroupFeedback(gfx::Canvas& canvas, const DragFeedbackState& state, const DragFeedbackLook& look)
{
    const gfx::Pen pen{gfx::HatchBrush{gfx::HatchStyle::vertical, look.groupForeground, look.groupBackground}, 2.0};
    const int64_t chamfer = std::max<LONG>(look.chamfer, 0);
    gfx::Rect area;
    for (const DragFeedbackState::Outline& outline : state.outlines) {
        const double xa = double(outline.startX) + state.dx;
        const double xb = double(outline.endX) + state.dx;
        const double top = double(outline.lineTop) + 2 + 1;  // the shape's top edge lies one below its top
        const double bottom = double(outline.lineBottom) - 3;
        const double c = xb - xa > 2.0 * double(chamfer) ? double(chamfer) : 0.0;
        const std::array<gfx::PointF, 6> shape{{{xa, bottom},
                                                {xa, top + c},
                                                {xa + c, top},
                                                {xb - c, top},
                                                {xb, top + c},
                                                {xb, bottom}}};
        canvas.strokePolyline(shape, pen, true);
        const gfx::Rect touched{int(std::min(xa, xb)) - 2, int(std::min(top, bottom)) - 2, int(std::max(xa, xb)) + 2,
                                int(std::max(top, bottom)) + 2};
        area = area.united(touched);
    }
    return area;
}

// The insertion mark: three rows centred on the line's edge, columns 1 ... R - 2.
gfx::Rect drawLineFeedback(gfx::Canvas& canvas, const CursorFrame& frame, const DragFeedbackState& state)
{
    const gfx::Rect mark{1, state.insertionY - 1, frame.linesRight - 1, state.insertionY + 2};
    fillHatched(canvas, mark, gfx::HatchBrush{gfx::HatchStyle::percent50, kWhite, kBlack});
    return mark.empty() ? gfx::Rect{} : mark;
}

}  // namespace

gfx::Rect drawDragFeedback(gfx::Canvas& canvas, const CursorFrame& frame, const DragFeedbackState& state,
                           const DragFeedbackLook& look)
{
    gfx::Rect touched;
    switch (state.kind) {
    case DragFeedbackState::Kind::selection: touched = drawSelectionFeedback(canvas, frame, state, look); break;
    case DragFeedbackState::Kind::group: touched = drawGroupFeedback(canvas, state, look); break;
    case DragFeedbackState::Kind::line: touched = drawLineFeedback(canvas, frame, state); break;
    case DragFeedbackState::Kind::none: break;
    }
    return touched.intersected(canvas.surface().bounds());
}

std::optional<int> dragPointerCursor(const DragFeedbackState& state)
{
    switch (state.kind) {
    case DragFeedbackState::Kind::line: return 268;
    case DragFeedbackState::Kind::selection:
    case DragFeedbackState::Kind::group:
        if (!state.movedEnough)
            return std::nullopt;
        return state.refused ? 213 : state.copy ? 271 : 268;
    case DragFeedbackState::Kind::none: break;
    }
    return std::nullopt;
}

}  // namespace nuv::render
