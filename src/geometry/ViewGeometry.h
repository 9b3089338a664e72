// The geometry of the timeline: positions to pixels and back, the rules that
// change the visible view (minimum span, zoom, paging, the horizontal bar),
// and the vertical layout of the lines.  Pure functions over explicit inputs,
// so drawing, hit testing and the view members all compute the same numbers.
//
// Positions are 32-bit, but differences of two positions are not: with
// MinPos near INT32_MIN and MaxPos near INT32_MAX a length needs 33 bits.
// Every difference is therefore taken in 64 bits, and a result that must go
// back into a LONG is saturated rather than wrapped.
#pragma once

#include <nuv/TimeLinesInterfaces.h>

#include <cstdint>
#include <optional>
#include <span>

namespace nuv::geometry {

// ---- rounding multiply-divide ----

// a × b / c with a 128-bit intermediate, rounded to nearest with halves away
// from zero (the platform MulDiv's rounding); -1 when c is 0.  Agrees with
// MulDiv wherever MulDiv's operands and result fit in 32 bits.
int64_t mulDiv(int64_t number, int64_t numerator, int64_t denominator);
// Narrows to a LONG, saturating at the ends of its range.
LONG saturate(int64_t value);
// value / divisor rounded toward negative infinity (divisor not 0).
constexpr int64_t floorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && ((value < 0) != (divisor < 0))) ? quotient - 1 : quotient;
}

// ---- horizontal mapping ----

// The timeline's range and its visible part.
struct ViewRange {
    LONG minPos = 0;
    LONG maxPos = 1000000;
    LONG startView = 0;
    LONG endView = 1000000;

    int64_t viewLength() const { return int64_t(endView) - startView; }
    int64_t rangeLength() const { return int64_t(maxPos) - minPos; }
    // The view leaves part of the range out of sight.
    bool showsPartOnly() const { return maxPos > endView || minPos < startView; }
};

// The body inset of the line bodies: 0 for bsSingle (its bodies are drawn
// without a box), 1 for every other control BorderStyle.
LONG bodyInset(BorderStyle controlBorderStyle);
// x of the first time-axis pixel of a line whose rectangle starts at left.
int64_t bodyLeft(int64_t left, LONG headerLen, LONG inset);

// A band (line, scale) spanning left ... right, with the header width and
// body inset that place its time axis.
struct TimeAxis {
    LONG left = 0;
    LONG right = 0;
    LONG headerLen = 62;
    LONG inset = 1;

    int64_t x0() const { return bodyLeft(left, headerLen, inset); }
};

// Pixel of pos: x0 + MulDiv(pos - StartView, x1 - x0, EndView - StartView)
// with x1 = right - 2 - inset.  With clamp the result lies in [x0, x1].
// A zero-length view maps every position to x0 - 1.
LONG posToX(const TimeAxis& axis, const ViewRange& view, LONG pos, bool clamp);
// The same for a 64-bit position (a clip's end plus a loop length), without
// saturating the pixel.
int64_t posToX(const TimeAxis& axis, const ViewRange& view, int64_t pos, bool clamp);
// Position under pixel x: StartView + MulDiv(x - x0, EndView - StartView,
// x1' - x0) with x1' = right - 1 - inset (one pixel further than posToX, so
// the round trip may be off by one pixel's worth).  With clamp the result
// lies in [MinPos, MaxPos].
LONG xToPos(const TimeAxis& axis, const ViewRange& view, LONG x, bool clamp);
// Pixels covered by length positions: MulDiv(length, (right - inset - 1) - x0, EndView - StartView).
LONG posLenToPixels(const TimeAxis& axis, const ViewRange& view, LONG length);

// ---- view changes ----

// Shortest view SetViewRange allows, in frames.  With FullZoom: 5 pixels per
// frame (40 at frame rates of 100 and below) over the time axis; otherwise
// 1.6 seconds of frames.  Never below one frame, so that the view cannot
// collapse to zero length.
double minimumSpan(bool fullZoom, int64_t timeAxisWidth, double frameRate);

// A requested view before clamping: 64-bit so that zoom arithmetic near the
// ends of the position range does not wrap.
struct ViewRequest {
    int64_t start;
    int64_t end;
};

// The view SetViewRange leaves: the request widened to the minimum span
// (pushed back from MaxPos when it would run past it), then each end clamped
// into the range.  When the clamp cuts the view below the span (a request
// partly or wholly outside the range) the widening runs once more, so the
// view spans at least the minimum whenever the range is that long.  A
// reversed request is shorter than any span and is widened from its start.
ViewRange applyViewRange(const ViewRange& current, ViewRequest request, double minSpan);

// Zoom targets.  In: half the length centred on the cursor a when the scale
// selection a ... c is a point or shorter than 10 frames, else the selection.
ViewRequest zoomInTarget(const ViewRange& view, LONG selectionStart, LONG selectionEnd);
// Out: twice the length around the same centre.
ViewRequest zoomOutTarget(const ViewRange& view);
ViewRequest zoomFullTarget(const ViewRange& view);

// The move cursor's paging: when pos has passed EndView, the next page of the
// same length (or the last page, ending at MaxPos); nothing otherwise.
std::optional<ViewRequest> moveCursorPage(const ViewRange& view, LONG pos);

// ---- horizontal scroll bar ----

struct ScrollRange {
    int64_t minimum = 0;
    int64_t maximum = 0;
    double pageRatio = 1.0;
};

// Height H of the horizontal bar: its Width while ScrollVisible, or while the
// view shows part of the range and the bar is not vtNo, or when it is vtYes.
LONG hScrollHeight(bool scrollVisible, LONG barWidth, ScrollVisibleType barVisible, const ViewRange& view);
// 0 ... (range - view length), page ratio view length / range; 0 ... 0 and
// 1.0 when the view is as long as the range or longer.
ScrollRange hScrollRange(const ViewRange& view);
// The bar position that shows the current view: StartView - MinPos.
int64_t hScrollPosition(const ViewRange& view);
// The view the bar position p shows: starting at MinPos + p with the length kept.
ViewRange viewAtHScrollPosition(const ViewRange& view, int64_t position);

// ---- vertical layout ----

// The lines' heights in index order, FixedLines and the vertical scroll
// offset.  Tops are relative to the top of the lines region.
struct LineStack {
    std::span<const LONG> heights;
    SHORT fixedLines = 0;
    int64_t scrollOffset = 0;

    size_t count() const { return heights.size(); }
    // Number of lines in the fixed block: min(FixedLines, count), at least 0.
    size_t fixedCount() const;
    // Height of the fixed block, Hf.
    int64_t fixedHeight() const;
};

int64_t lineTop(const LineStack& stack, size_t index);
// Entirely behind the fixed block (never true for a fixed line).
bool hiddenUnderFixed(const LineStack& stack, size_t index);
// Top behind the fixed block (never true for a fixed line).
bool partlyUnderFixed(const LineStack& stack, size_t index);
int64_t totalLinesHeight(const LineStack& stack);

// Half-open range of line indices [first, end).
struct LineRange {
    size_t first = 0;
    size_t end = 0;
    bool contains(size_t index) const { return index >= first && index < end; }
};

// The lines the user can see, for a control of clientHeight pixels with the
// scale band S and the horizontal bar H: all of them when they fit in
// clientHeight - S - H; otherwise from the first line whose bottom is on or
// below the top edge, through the first line whose bottom reaches clientHeight.
LineRange visibleLineRange(const LineStack& stack, int64_t clientHeight, LONG scaleHeight, LONG hScrollHeight);

// The vertical bar, always kVScrollWidth pixels wide in the layout.
inline constexpr LONG kVScrollWidth = 16;
// Shown when vtYes, or when the lines do not fit into availableHeight and it is not vtNo.
bool vScrollShown(ScrollVisibleType barVisible, int64_t totalHeight, int64_t availableHeight);
// 0 ... total - available with page available / total; 0 ... 0 and 1.0 when all fits.
ScrollRange vScrollRange(int64_t totalHeight, int64_t availableHeight);

// The vertical bar position that brings a line into view, moving as little as
// possible: lineTop is the line's top relative to the lines region, height
// its height, regionHeight the lines region's height.
int64_t scrollIntoView(int64_t position, int64_t lineTop, int64_t height, int64_t regionHeight);

// ---- time ----

// Milliseconds of a frame count: trunc(frame / rate × 1000), toward zero.
// A result outside the LONG range (or NaN) gives 0x80000000, the value the
// platform's double-to-integer conversion produces.
LONG frameToTime(LONG frame, double frameRate);
// Frames of a time: trunc(msec / 1000 × rate), with the same out-of-range rule.
LONG timeToFrame(LONG msec, double frameRate);

}  // namespace nuv::geometry
