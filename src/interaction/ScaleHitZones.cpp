/*
 * Decides what a point on the scale band grabs and converts a click's column to a position. The
 * hit test runs in order of priority: markers in the upper third, then the cursor or range in the
 * upper two thirds of the body, then a marker remembered from the loop, and otherwise a plain
 * click.
 */
#include "interaction/ScaleHitZones.h"

#include <cstdint>
#include <limits>

namespace nuv::interaction {

ScaleHit scaleHitZone(const ScaleHitInput& in, POINT p)
{
    ScaleHit hit;
    const LONG t = in.rect.top;
    const LONG height = in.rect.bottom - t;
    LONG candidate = -1;
    for (size_t i = 0; i < in.markerColumns.size(); ++i) {
        const LONG xm = in.markerColumns[i];
        // Strict on both sides: a marker at column 100 takes 93 to 107.
        if (!(xm - 8 < p.x && p.x < xm + 8))
            continue;
        hit.nearMarker = LONG(i);
        // With a height of 30 this covers rows 0 to 10, and the lowest index wins where markers
        // overlap. It comes before the body test, so a marker drawn over the header can be grabbed
        // too.
        if (p.y - t <= height / 3) {
            hit.zone = kScaleMarker;
            hit.marker = LONG(i);
            return hit;
        }
        candidate = LONG(i);  // a later marker replaces an earlier one
    }
    const bool inBody = p.x >= in.rect.left + in.headerLen + 4 && p.x < in.rect.right - 1 && p.y >= t + 1 &&
                        p.y < in.rect.bottom - 1;
    // With a height of 30, rows past 20 stop here as a plain click, though nearMarker stays filled
    // in.
    if (!inBody || double(p.y - t) > double(height) / 1.5)
        return hit;
    const LONG xs = in.startColumn, xe = in.endColumn;
    if (in.pointCursor) {
        if (xs - 8 < p.x && p.x < xe + 8) {
            hit.zone = kScaleCursor;
            return hit;
        }
    } else if (xs - 5 <= p.x && p.x <= xs) {
        hit.zone = kScaleRangeStart;
        return hit;
    } else if (xe <= p.x && p.x <= xe + 5) {
        hit.zone = kScaleRangeEnd;
        return hit;
    } else if ((xs < p.x && p.x < xe) || (xe < p.x && p.x < xs)) {
        hit.zone = kScaleCursor;
        return hit;
    }
    if (candidate >= 0) {
        hit.zone = kScaleMarker;
        hit.marker = candidate;
    }
    return hit;
}

LONG scalePosition(LONG x, LONG bodyLeft, LONG right, LONG startView, LONG endView)
{
    const int64_t width = int64_t(right) - bodyLeft - 2;
    if (width <= 0)
        return startView;
    // MulDiv: the exact quotient rounded half away from zero.
    const int64_t numerator = (int64_t(x) - bodyLeft) * (int64_t(endView) - startView);
    int64_t offset = numerator / width;
    const int64_t remainder = numerator % width;
    // Division truncates toward zero and the remainder keeps the numerator's sign. With width 100,
    // 250 gives 2 remainder 50 and becomes 3, while -250 becomes -3.
    if (2 * (remainder < 0 ? -remainder : remainder) >= width)
        offset += numerator < 0 ? -1 : 1;
    const int64_t pos = int64_t(startView) + offset;
    if (pos > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (pos < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return LONG(pos);
}

}  // namespace nuv::interaction
