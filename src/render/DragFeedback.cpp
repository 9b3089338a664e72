#include "render/DragFeedback.h"

#include "render/Primitives.h"

#include <algorithm>
#include <array>
#include <limits>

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
void drawGuide(gfx::Canvas& canvas, const CursorFrame& frame, int x, const DragFeedbackLook& look,
               std::vector<gfx::Rect>& touched)
{
    if (!frame.visible(x))
        return;
    const int bottom = look.cursorType == scsFull ? frame.area.bottom - frame.hScrollHeight
                                                  : frame.area.top + frame.scaleHeight;
    drawCursorLine(canvas, x, 0, bottom, look.guideColour, frame.style);
    touched.push_back({x, 0, x + 1, bottom});
}

// The ghost: a rectangle outline of a 3-pixel pen centred on its edges,
// then the guides at its start and end.
void drawSelectionFeedback(gfx::Canvas& canvas, const CursorFrame& frame, const DragFeedbackState& state,
                           const DragFeedbackLook& look, std::vector<gfx::Rect>& touched)
{
    const int x0 = state.refused ? state.originStart : state.ghostStart;
    const int x1 = state.refused ? state.originEnd : state.ghostEnd;
    const int top = state.bandTop + (look.borderStyle == bsNone ? 4 : 5);
    const int bottom = top + (state.bandBottom - state.bandTop) - 8;
    const gfx::HatchBrush hatch{gfx::HatchStyle::percent50, kWhite, kBlack};
    const gfx::Rect edges[] = {{x0 - 1, top - 1, x1 + 2, top + 2},
                               {x0 - 1, bottom - 1, x1 + 2, bottom + 2},
                               {x0 - 1, top + 2, x0 + 2, bottom - 1},
                               {x1 - 1, top + 2, x1 + 2, bottom - 1}};
    for (const gfx::Rect& edge : edges) {
        fillHatched(canvas, edge, hatch);
        touched.push_back(edge);
    }
    drawGuide(canvas, frame, x0, look, touched);
    drawGuide(canvas, frame, x1, look, touched);
}

// Each grouped selection's chamfered outline with a 2-pixel pen, moved by dx.
void drawGroupFeedback(gfx::Canvas& canvas, const DragFeedbackState& state, const DragFeedbackLook& look,
                       std::vector<gfx::Rect>& touched)
{
    const gfx::Pen pen{gfx::HatchBrush{gfx::HatchStyle::vertical, look.groupForeground, look.groupBackground}, 2.0};
    const int64_t chamfer = std::max<LONG>(look.chamfer, 0);
    for (const DragFeedbackState::Outline& outline : state.outlines) {
        const int64_t xa = int64_t(outline.startX) + state.dx;
        const int64_t xb = int64_t(outline.endX) + state.dx;
        const int64_t top = int64_t(outline.lineTop) + 2 + 1;  // the shape's top edge lies one below its top
        const int64_t bottom = int64_t(outline.lineBottom) - 3;
        const int64_t c = xb - xa > 2 * chamfer ? chamfer : 0;
        const std::array<gfx::PointF, 6> shape{{{double(xa), double(bottom)},
                                                {double(xa), double(top + c)},
                                                {double(xa + c), double(top)},
                                                {double(xb - c), double(top)},
                                                {double(xb), double(top + c)},
                                                {double(xb), double(bottom)}}};
        canvas.strokePolyline(shape, pen, true);
        // The pen reaches two pixels around the path (a little more at the
        // mitred corners): the two sides, the top with its chamfers, the bottom.
        const int64_t left = std::min(xa, xb) - 2, right = std::max(xa, xb) + 3;
        const int64_t upper = std::min(top, bottom) - 2, lower = std::max(top, bottom) + 3;
        auto band = [&](int64_t l, int64_t t, int64_t r, int64_t b) {
            constexpr int64_t kLimit = std::numeric_limits<int>::max() / 2;
            touched.push_back({int(std::clamp(l, -kLimit, kLimit)), int(std::clamp(t, -kLimit, kLimit)),
                               int(std::clamp(r, -kLimit, kLimit)), int(std::clamp(b, -kLimit, kLimit))});
        };
        band(left, upper, right, upper + c + 5);
        band(left, lower - 5, right, lower);
        band(left, upper, left + 5, lower);
        band(right - 5, upper, right, lower);
    }
}

// The insertion mark: three rows centred on the line's edge, columns 1 ... R - 2.
void drawLineFeedback(gfx::Canvas& canvas, const CursorFrame& frame, const DragFeedbackState& state,
                      std::vector<gfx::Rect>& touched)
{
    const gfx::Rect mark{1, state.insertionY - 1, frame.linesRight - 1, state.insertionY + 2};
    fillHatched(canvas, mark, gfx::HatchBrush{gfx::HatchStyle::percent50, kWhite, kBlack});
    touched.push_back(mark);
}

}  // namespace

std::vector<gfx::Rect> drawDragFeedback(gfx::Canvas& canvas, const CursorFrame& frame, const DragFeedbackState& state,
                                        const DragFeedbackLook& look)
{
    std::vector<gfx::Rect> touched;
    switch (state.kind) {
    case DragFeedbackState::Kind::selection: drawSelectionFeedback(canvas, frame, state, look, touched); break;
    case DragFeedbackState::Kind::group: drawGroupFeedback(canvas, state, look, touched); break;
    case DragFeedbackState::Kind::line: drawLineFeedback(canvas, frame, state, touched); break;
    case DragFeedbackState::Kind::none: break;
    }
    // Only what lies on the surface, and nothing empty.
    const gfx::Rect bounds = canvas.surface().bounds();
    std::vector<gfx::Rect> kept;
    for (const gfx::Rect& rect : touched)
        if (const gfx::Rect part = rect.intersected(bounds); !part.empty())
            kept.push_back(part);
    return kept;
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
