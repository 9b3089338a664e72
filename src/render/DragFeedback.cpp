#include "render/DragFeedback.h"

#include "render/SnapGuide.h"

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
    canvas.fillRect(rect, hatch);
}

// One row of a span [x0, x1] (inclusive, 64-bit) in the hatch, cut to the clip.
void fillSpan(gfx::Canvas& canvas, int64_t y, int64_t x0, int64_t x1, const gfx::HatchBrush& hatch)
{
    const gfx::Rect& clip = canvas.clip();
    x0 = std::max<int64_t>(x0, clip.left);
    x1 = std::min<int64_t>(x1, int64_t(clip.right) - 1);
    if (x0 > x1 || y < clip.top || y >= clip.bottom)
        return;
    canvas.fillRect({int(x0), int(y), int(x1) + 1, int(y) + 1}, hatch);
}

// The closed chamfered shape (xa, bottom), (xa, top + c), (xa + c, top),
// (xb - c, top), (xb, top + c), (xb, bottom) stroked with a 2-pixel mitred pen
// and no anti-aliasing, written as spans.  A pixel is covered when its centre
// lies within the pen: inside every edge's line moved one pixel outwards, and
// not inside all of them moved one pixel inwards (for a convex shape the two
// make up the pen's area, the mitres included).  In pixel units, with the
// centre at (i + 0.5, j + 0.5):
//   sides    columns xa - 1, xa and xb - 1, xb;  top and bottom rows top - 1, top
//            and bottom - 1, bottom;
//   chamfers s = xa + top + c - (i + j + 1) within ±sqrt 2, that is -1 <= s <= 1
//            (and the mirrored one on the right).
// Only for a convex shape with edges of some length: false otherwise, and
// the caller strokes it through the canvas.
bool strokeOutlineDirect(gfx::Canvas& canvas, int64_t xa, int64_t xb, int64_t top, int64_t bottom, int64_t c,
                         const gfx::HatchBrush& hatch)
{
    if ((hatch.foreground >> 24) != 0xFF || (hatch.background >> 24) != 0xFF)
        return false;
    if (c == 0 && xa > xb)
        std::swap(xa, xb);  // the same rectangle
    // A top edge of one pixel between two chamfers is stroked otherwise.
    if (xb - xa < 1 || bottom - top - c < 1 || (c > 0 && xb - xa - 2 * c < 2))
        return false;
    const gfx::Rect& clip = canvas.clip();
    const int64_t first = std::max<int64_t>(top - 1, clip.top);
    const int64_t last = std::min<int64_t>(bottom, int64_t(clip.bottom) - 1);
    for (int64_t j = first; j <= last; ++j) {
        int64_t outerLeft = xa - 1, outerRight = xb;
        if (c > 0) {
            outerLeft = std::max(outerLeft, xa + top + c - j - 2);
            outerRight = std::min(outerRight, xb + j - top - c + 1);
        }
        if (outerLeft > outerRight)
            continue;
        int64_t innerLeft = 0, innerRight = -1;
        if (j >= top + 1 && j <= bottom - 2) {
            innerLeft = xa + 1;
            innerRight = xb - 2;
            if (c > 0) {
                innerLeft = std::max(innerLeft, xa + top + c - j + 1);
                innerRight = std::min(innerRight, xb + j - top - c - 2);
            }
        }
        if (innerLeft > innerRight) {
            fillSpan(canvas, j, outerLeft, outerRight, hatch);
        } else {
            fillSpan(canvas, j, outerLeft, std::min(innerLeft - 1, outerRight), hatch);
            fillSpan(canvas, j, std::max(innerRight + 1, outerLeft), outerRight, hatch);
        }
    }
    return true;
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
    const gfx::HatchBrush hatch{gfx::HatchStyle::vertical, look.groupForeground, look.groupBackground};
    const int64_t chamfer = std::max<LONG>(look.chamfer, 0);
    for (const DragFeedbackState::Outline& outline : state.outlines) {
        const int64_t xa = int64_t(outline.startX) + state.dx;
        const int64_t xb = int64_t(outline.endX) + state.dx;
        const int64_t top = int64_t(outline.lineTop) + 2 + 1;  // the shape's top edge lies one below its top
        const int64_t bottom = int64_t(outline.lineBottom) - 3;
        const int64_t c = xb - xa > 2 * chamfer ? chamfer : 0;
        if (!strokeOutlineDirect(canvas, xa, xb, top, bottom, c, hatch)) {
            const std::array<gfx::PointF, 6> shape{{{double(xa), double(bottom)},
                                                    {double(xa), double(top + c)},
                                                    {double(xa + c), double(top)},
                                                    {double(xb - c), double(top)},
                                                    {double(xb), double(top + c)},
                                                    {double(xb), double(bottom)}}};
            canvas.strokePolyline(shape, gfx::Pen{hatch, 2.0}, true);
        }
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
    if (state.snapGuide && state.kind != DragFeedbackState::Kind::line) {
        drawSnapGuide(canvas, frame, *state.snapGuide, look.snapGuideColour);
        touched.push_back(snapGuideRect(frame, *state.snapGuide));
    }
    // Only what lies on the surface, and nothing empty.
    const gfx::Rect bounds = canvas.surface().bounds();
    std::vector<gfx::Rect> kept;
    for (const gfx::Rect& rect : touched)
        if (const gfx::Rect part = rect.intersected(bounds); !part.empty())
            kept.push_back(part);
    return kept;
}

std::optional<CursorId> dragPointerCursor(const DragFeedbackState& state)
{
    switch (state.kind) {
    case DragFeedbackState::Kind::line: return kCursorMove;
    case DragFeedbackState::Kind::selection:
    case DragFeedbackState::Kind::group:
        if (!state.movedEnough)
            return std::nullopt;
        return state.refused ? kCursorRefused : state.copy ? kCursorCopy : kCursorMove;
    case DragFeedbackState::Kind::none: break;
    }
    return std::nullopt;
}

}  // namespace nuv::render
