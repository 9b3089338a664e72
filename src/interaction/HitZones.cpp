#include "interaction/HitZones.h"

#include <algorithm>

namespace nuv::interaction {

namespace {
constexpr LONG kResizeRowsAbove = 3;  // b - 3 <= y: the lowest rows of the line
constexpr LONG kResizeRowsBelow = 11;
constexpr LONG kStartEdgeLeft = 6, kStartEdgeRight = 3;  // xs - 6 < x < xs + 3
constexpr LONG kEndEdgeLeft = 3, kEndEdgeRight = 6;      // xe - 3 < x < xe + 6
constexpr LONG kFadeHandleWidth = 5;
}  // namespace

int lineZone(const RECT& lineRect, LONG bodyLeft, bool resizeAllowed, POINT p)
{
    if (!contains(lineRect, p))
        return kLineOutside;
    // The rectangle is half-open: its last row is bottom - 1, so the zone
    // b - 3 <= y <= b + 11 within it is the three rows b - 3 .. b - 1.
    const LONG b = lineRect.bottom;
    if (resizeAllowed && p.y >= b - kResizeRowsAbove && p.y <= b + kResizeRowsBelow)
        return kLineResize;
    if (contains(lineHeaderRect(lineRect, bodyLeft), p))
        return kLineHeader;
    return kLineBody;
}

RECT lineHeaderRect(const RECT& lineRect, LONG bodyLeft)
{
    return RECT{lineRect.left + 1, lineRect.top + 1, bodyLeft, lineRect.bottom - 1};
}

RECT selectionBodyRect(const RECT& lineRect, LONG headerLen, LONG scaleHeight)
{
    const LONG top = std::max(lineRect.top, scaleHeight);
    const LONG bottom = std::max(lineRect.bottom, scaleHeight);
    return RECT{lineRect.left + headerLen + 4, top + 1, lineRect.right - 1, bottom - 1};
}

EditState selectionZone(const RECT& body, const SelectionColumns& c, POINT p)
{
    if (!contains(body, p))
        return EditState::inLine;
    const LONG x = p.x;
    if (c.start - kStartEdgeLeft < x && x < c.start + kStartEdgeRight)
        return EditState::startEdge;
    if (c.end - kEndEdgeLeft < x && x < c.end + kEndEdgeRight)
        return EditState::endEdge;
    if (!c.fadeEnabled)
        return c.start < x && x < c.end ? EditState::body : EditState::inLine;
    // A handle at the wrong end of a collapsed fade stays reachable: with
    // both fades at the start the handle there is the fade-out's, with both
    // at the end the fade-in's.
    if (c.fadeIn <= x && x <= c.fadeIn + kFadeHandleWidth)
        return c.fadeIn <= c.start && c.fadeOut <= c.start ? EditState::fadeOut : EditState::fadeIn;
    if (c.fadeOut - kFadeHandleWidth <= x && x <= c.fadeOut)
        return c.end <= c.fadeOut && c.fadeOut <= c.fadeIn ? EditState::fadeIn : EditState::fadeOut;
    return c.fadeIn < x && x < c.fadeOut ? EditState::body : EditState::inLine;
}

CursorId cursorForSelectionZone(EditState zone)
{
    switch (zone) {
    case EditState::startEdge: return kCursorEdgeStart;
    case EditState::fadeIn: return kCursorFadeIn;
    case EditState::endEdge: return kCursorEdgeEnd;
    case EditState::fadeOut: return kCursorFadeOut;
    case EditState::body: return kCursorFourWay;
    case EditState::envelopePoint: return kCursorEnvelopePoint;
    default: return kCursorArrow;
    }
}

}  // namespace nuv::interaction
