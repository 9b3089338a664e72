/*
 * Computes scroll bar layout in 64-bit coordinates and narrows them to pixels only when a
 * rectangle is built. scrollBarParts maps a position to a thumb rectangle, and its result feeds
 * the other functions: clampThumbEdge bounds a dragged edge, thumbAt moves the thumb there,
 * positionAtThumbEdge turns the edge back into a position and trackAround yields the track on both
 * sides. Nothing is stored, so the parts and values passed in must belong together.
 */
#include "render/ScrollBarGeometry.h"

#include "render/PixelCoordinate.h"

#include <algorithm>
#include <cmath>

namespace nuv::render {
namespace {

// A rectangle from 64-bit coordinates; vertical bars swap the axes, so
// "along" runs with the bar and "across" over its thickness.
gfx::Rect oriented(bool vertical, int64_t alongFrom, int64_t acrossFrom, int64_t alongTo, int64_t acrossTo)
{
    if (vertical)
        return {pixelCoordinate(acrossFrom), pixelCoordinate(alongFrom), pixelCoordinate(acrossTo),
                pixelCoordinate(alongTo)};
    return {pixelCoordinate(alongFrom), pixelCoordinate(acrossFrom), pixelCoordinate(alongTo),
            pixelCoordinate(acrossTo)};
}

int64_t thumbLengthFor(int64_t trackLength, double pageRatio)
{
    // A track of 5 or less is filled by its thumb, and a negative one gives 0.
    if (trackLength <= 5)
        return std::max<int64_t>(trackLength, 0);
    double length = std::trunc(double(trackLength) * pageRatio);
    if (!(length >= 5))  // also NaN
        length = 5;
    // The bound is applied as a double first, because converting an out-of-range double to an
    // integer is undefined.
    return std::min<int64_t>(int64_t(std::min<double>(length, double(trackLength))), trackLength);
}

}  // namespace

ScrollBarParts scrollBarParts(const gfx::Rect& bar, bool vertical, bool raisedBorder, const ScrollBarValues& values)
{
    ScrollBarParts parts;
    parts.vertical = vertical;
    parts.bar = bar;
    const int64_t e = raisedBorder ? 2 : 0;
    const int64_t h = e / 2;
    // along: the bar's length axis; across: its thickness.
    const int64_t alongFrom = vertical ? bar.top : bar.left;
    const int64_t alongTo = vertical ? bar.bottom : bar.right;
    const int64_t acrossFrom = vertical ? bar.left : bar.top;
    const int64_t acrossTo = vertical ? bar.right : bar.bottom;
    const int64_t thickness = acrossTo - acrossFrom;

    // A raised bar from (0, 0) to (200, 16) has h = 1 and thickness 16: arrows at 1-15 and
    // 185-199, the track from 15 and 170 long, ending where the second arrow starts.
    parts.firstArrow = oriented(vertical, alongFrom + h, acrossFrom + h, alongFrom + thickness - h, acrossTo - h);
    parts.secondArrow = oriented(vertical, alongTo - thickness + h, acrossFrom + h, alongTo - h, acrossTo - h);
    parts.trackStart = alongFrom + thickness - h;
    parts.trackLength = (alongTo - alongFrom) - 2 * thickness + e;
    parts.thumbLength = thumbLengthFor(parts.trackLength, values.pageRatio);

    const int64_t span = values.maximum - values.minimum;
    int64_t offset = 0;
    if (span > 0) {
        const int64_t travel = parts.trackLength - parts.thumbLength;
        // Positions outside the range put the thumb at an end. With a track of 170, a page ratio
        // of 0.25 gives a thumb of 42 and a travel of 128, so position 500 of 0-1000 lands at
        // offset 64.
        const int64_t along = std::clamp<int64_t>(values.position - values.minimum, 0, span);
        // along <= 2^33 and travel < 2^31: the product fits in 64 bits.
        offset = along * travel / span;
    }
    // An empty thumb (k = 0) still marks where the track is split.
    parts.thumb = oriented(vertical, parts.trackStart + offset, acrossFrom + h,
                           parts.trackStart + offset + parts.thumbLength, acrossTo - h);
    return parts;
}

int64_t clampThumbEdge(const ScrollBarParts& parts, int64_t leadingEdge)
{
    // When the track length is negative, thumbTravelEnd() lies before trackStart; the max keeps
    // the bounds in order, which std::clamp requires.
    return std::clamp<int64_t>(leadingEdge, parts.trackStart, std::max(parts.trackStart, parts.thumbTravelEnd()));
}

gfx::Rect thumbAt(const ScrollBarParts& parts, int64_t leadingEdge)
{
    const int64_t edge = clampThumbEdge(parts, leadingEdge);
    gfx::Rect thumb = parts.thumb;
    if (parts.vertical) {
        thumb.top = pixelCoordinate(edge);
        thumb.bottom = pixelCoordinate(edge + parts.thumbLength);
    } else {
        thumb.left = pixelCoordinate(edge);
        thumb.right = pixelCoordinate(edge + parts.thumbLength);
    }
    return thumb;
}

int64_t positionAtThumbEdge(const ScrollBarParts& parts, const ScrollBarValues& values, int64_t leadingEdge)
{
    const int64_t travel = parts.trackLength - parts.thumbLength;
    // A thumb that fills the track cannot move, and a travel of 0 would divide by zero below.
    if (travel <= 0)
        return values.minimum;
    // Both directions truncate: with a travel of 128, positions 500 and 501 of 0-1000 share offset
    // 64 and come back as 500.
    const int64_t moved = clampThumbEdge(parts, leadingEdge) - parts.trackStart;
    // moved <= travel < 2^31 and the span < 2^33.
    return values.minimum + moved * (values.maximum - values.minimum) / travel;
}

ScrollTrack trackAround(const ScrollBarParts& parts, const gfx::Rect& thumb)
{
    ScrollTrack track;
    if (parts.vertical) {
        track.before = {parts.firstArrow.left, parts.firstArrow.bottom, thumb.right, thumb.top};
        track.after = {thumb.left, thumb.bottom, parts.secondArrow.right, parts.secondArrow.top};
    } else {
        track.before = {parts.firstArrow.right, parts.firstArrow.top, thumb.left, thumb.bottom};
        track.after = {thumb.right, thumb.top, parts.secondArrow.left, parts.secondArrow.bottom};
    }
    return track;
}

}  // namespace nuv::render
