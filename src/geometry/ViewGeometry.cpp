/*
 * Converts timeline positions to pixels and back, proposes and limits new views, derives scroll
 * bar values and works out where stacked lines lie. Nothing is remembered between calls: results
 * depend on the axis, view or line stack passed in. The horizontal mappings share mulDiv for
 * scaling, and saturate narrows wide results that go back into a LONG. A view change takes two
 * steps: a zoom or paging function proposes a ViewRequest that may leave the range, and
 * applyViewRange makes a legal view of it. The vertical functions share one rule: lines in the
 * fixed block ignore the scroll offset, the others subtract it.
 */
#include "geometry/ViewGeometry.h"

#include "platform/com/Saturation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nuv::geometry {

namespace {

constexpr int64_t kLongMin = std::numeric_limits<LONG>::min();
constexpr int64_t kLongMax = std::numeric_limits<LONG>::max();

// trunc(value) as a LONG; anything that does not fit (NaN included) becomes
// 0x80000000, as the platform's conversion instruction answers.
LONG truncToLong(double value)
{
    const double t = std::trunc(value);
    // Both bounds are exact in a double, so 2147483647.9 truncates to the maximum and passes. NaN
    // fails both comparisons and drops through to the minimum.
    if (t >= double(kLongMin) && t <= double(kLongMax))
        return static_cast<LONG>(t);
    return static_cast<LONG>(kLongMin);
}

}  // namespace

int64_t mulDiv(int64_t number, int64_t numerator, int64_t denominator)
{
    if (denominator == 0)
        return -1;
    using u128 = unsigned __int128;
    // Two 64-bit factors give at most 2^126, so the product cannot overflow.
    const __int128 product = static_cast<__int128>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const u128 magnitude = product < 0 ? u128(-product) : u128(product);
    // The divisor is widened before it is negated, because negating the smallest 64-bit value in
    // 64 bits would overflow.
    const u128 divisor = denominator < 0 ? u128(-static_cast<__int128>(denominator)) : u128(denominator);
    // Rounding works on magnitudes and the sign is put back afterwards, which sends halves away
    // from zero: 7 × 1 / 2 gives (7 + 1) / 2 = 4, and -7 × 1 / 2 gives -4.
    const u128 quotient = (magnitude + divisor / 2) / divisor;
    constexpr u128 kMax = u128(std::numeric_limits<int64_t>::max());
    if (negative)
        return quotient > kMax ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(quotient);
    return quotient > kMax ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(quotient);
}

LONG saturate(int64_t value) { return com::saturateToLong(value); }

LONG bodyInset(BorderStyle controlBorderStyle) { return controlBorderStyle == bsSingle ? 0 : 1; }

// With left 0, a header of 62 and inset 1 the time axis starts at x = 67.
int64_t bodyLeft(int64_t left, LONG headerLen, LONG inset) { return left + headerLen + 4 + inset; }

int64_t posToX(const TimeAxis& axis, const ViewRange& view, int64_t pos, bool clamp)
{
    const int64_t x0 = axis.x0();
    const int64_t x1 = int64_t(axis.right) - 2 - axis.inset;
    // With x0 = 67, right = 1000 and inset 1, x1 is 997. Position 500000 in a view of 0 ...
    // 1000000 then lands on 67 + 465 = 532.
    int64_t x = x0 + mulDiv(pos - view.startView, x1 - x0, view.viewLength());
    if (clamp) {
        if (x < x0)
            x = x0;
        // Tested last, so on an axis too narrow to have x1 >= x0 the result is x1.
        if (x > x1)
            x = x1;
    }
    return x;
}

LONG posToX(const TimeAxis& axis, const ViewRange& view, LONG pos, bool clamp)
{
    // The cast selects the 64-bit overload; without it this function would call itself.
    return saturate(posToX(axis, view, int64_t(pos), clamp));
}

LONG xToPos(const TimeAxis& axis, const ViewRange& view, LONG x, bool clamp)
{
    const int64_t x0 = axis.x0();
    const int64_t x1 = int64_t(axis.right) - 1 - axis.inset;
    // On the axis where position 500000 maps to x = 532, the divisor here is 931 instead of 930,
    // so 532 maps back to 499463. An axis of zero width makes mulDiv answer -1, which yields
    // StartView - 1 before clamping.
    int64_t pos = view.startView + mulDiv(int64_t(x) - x0, view.viewLength(), x1 - x0);
    if (clamp) {
        if (pos < view.minPos)
            pos = view.minPos;
        if (pos > view.maxPos)
            pos = view.maxPos;
    }
    return saturate(pos);
}

LONG posLenToPixels(const TimeAxis& axis, const ViewRange& view, LONG length)
{
    const int64_t span = int64_t(axis.right) - axis.inset - 1 - axis.x0();
    // A zero-length view gives -1 here, whatever the length, so callers can receive a negative
    // pixel count.
    return saturate(mulDiv(length, span, view.viewLength()));
}

double minimumSpan(bool fullZoom, int64_t timeAxisWidth, double frameRate)
{
    double span;
    // The FullZoom division is done in integers: 930 pixels at 25 frames per second give 930 / 40
    // = 23 frames. Without FullZoom the same rate gives 40 frames.
    if (fullZoom)
        span = double(timeAxisWidth / (frameRate > 100.0 ? 5 : 40));
    else
        span = 320000.0 * frameRate / 200000.0;
    // Below one frame (a narrow or unknown axis, a tiny frame rate) the view
    // could collapse to zero length, where every position maps to one pixel.
    return span < 1.0 ? 1.0 : span;
}

namespace {

// Widens [start, end] to the minimum span, pushing it back from MaxPos, then
// clamps each end into the range.  Held in doubles: the inputs need at most
// 34 bits, which doubles carry exactly, and the span may be arbitrarily large
// at absurd frame rates.
void widenAndClamp(double& start, double& end, const ViewRange& range, double minSpan)
{
    // The span is truncated for the test because the widened ends are whole numbers: a span of
    // 40.5 from 0 ends at 40, which must count as long enough or the second pass would widen it
    // again.
    if (end - start < std::trunc(minSpan)) {
        end = std::trunc(start + minSpan);
        if (end > range.maxPos) {
            // In a range of 0 ... 1000 with a span of 40, the request 990 ... 995 first ends at
            // 1030 and is then pushed back to 960 ... 1000. If the range is shorter than the span,
            // start falls below MinPos and the clamp below catches it.
            end = range.maxPos;
            start = std::trunc(double(range.maxPos) - minSpan);
        }
    }
    if (start < range.minPos)
        start = range.minPos;
    if (end < range.minPos)
        end = range.minPos;
    if (start > range.maxPos)
        start = range.maxPos;
    if (end > range.maxPos)
        end = range.maxPos;
}

}  // namespace

ViewRange applyViewRange(const ViewRange& current, ViewRequest request, double minSpan)
{
    // Only MinPos and MaxPos of current matter; its view is replaced. With range 0 ... 1000 and
    // span 40, the request 2000 ... 2100 clamps to 1000 ... 1000 in the first pass and becomes 960
    // ... 1000 in the second.
    double start = double(request.start);
    double end = double(request.end);
    widenAndClamp(start, end, current, minSpan);
    // A request wholly outside the range collapses onto one end in the clamp;
    // a second pass restores the minimum span there.  On any other result it
    // changes nothing.
    widenAndClamp(start, end, current, minSpan);

    ViewRange result = current;
    // The clamp has left both ends within LONG bounds, so the casts lose nothing.
    result.startView = static_cast<LONG>(start);
    result.endView = static_cast<LONG>(end);
    return result;
}

ViewRequest zoomInTarget(const ViewRange& view, LONG selectionStart, LONG selectionEnd)
{
    const int64_t a = selectionStart;
    const int64_t c = selectionEnd;
    if (a == c || std::abs(a - c) < 10) {
        // A view 1000 long with the cursor at 300 gives 50 ... 550. In a view shorter than 4 the
        // quarter is 0, and the empty request relies on applyViewRange to widen it.
        const int64_t quarter = std::abs(view.viewLength() / 4);
        return {a - quarter, a + quarter};
    }
    return {std::min(a, c), std::max(a, c)};
}

ViewRequest zoomOutTarget(const ViewRange& view)
{
    // A view of 100 ... 300 asks for 0 ... 400. At the edge of the range the request overshoots,
    // and applyViewRange cuts that side without moving the other.
    const int64_t half = view.viewLength() / 2;
    return {view.startView - half, view.endView + half};
}

ViewRequest zoomFullTarget(const ViewRange& view) { return {view.minPos, view.maxPos}; }

std::optional<ViewRequest> moveCursorPage(const ViewRange& view, LONG pos)
{
    if (pos <= view.endView)
        return std::nullopt;
    const int64_t length = view.viewLength();
    if (view.endView < view.maxPos)
        return ViewRequest{view.endView, view.endView + length};
    // Here the view already ends at or past MaxPos. With MaxPos 1000, a view of 900 ... 1100
    // shifts back by the excess to 800 ... 1000; with no excess the same view is requested again.
    return ViewRequest{view.startView - (int64_t(view.endView) - view.maxPos), view.maxPos};
}

LONG hScrollHeight(bool scrollVisible, LONG barWidth, ScrollVisibleType barVisible, const ViewRange& view)
{
    // Tested first, so ScrollVisible reserves the height even when the bar is vtNo.
    if (scrollVisible)
        return barWidth;
    if (view.showsPartOnly() && barVisible != vtNo)
        return barWidth;
    if (barVisible == vtYes)
        return barWidth;
    return 0;
}

ScrollRange hScrollRange(const ViewRange& view)
{
    const int64_t range = view.rangeLength();
    // A view longer than the range (MaxPos lowered under it) leaves the bar
    // no room: a negative maximum would move the view in front of MinPos, a
    // ratio above 1 would make the thumb longer than its track.
    if (range == 0 || view.viewLength() >= range)
        return {0, 0, 1.0};
    // A view of 200 in a range of 1000 gives 0 ... 800 and a ratio of 0.2; at bar position 800 the
    // view ends exactly at MaxPos.
    return {0, range - view.viewLength(), double(view.viewLength()) / double(range)};
}

int64_t hScrollPosition(const ViewRange& view) { return int64_t(view.startView) - view.minPos; }

ViewRange viewAtHScrollPosition(const ViewRange& view, int64_t position)
{
    const int64_t start = int64_t(view.minPos) + position;
    ViewRange result = view;
    result.startView = saturate(start);
    // Each end is saturated separately, and neither is clamped to the range, so the position must
    // come from hScrollRange's interval for the view to stay inside it.
    result.endView = saturate(start + view.viewLength());
    return result;
}

size_t LineStack::fixedCount() const
{
    // A negative FixedLines is caught before the cast, which would turn it into a huge count.
    return fixedLines <= 0 ? 0 : std::min<size_t>(size_t(fixedLines), heights.size());
}

int64_t LineStack::fixedHeight() const
{
    int64_t sum = 0;
    for (size_t i = 0; i < fixedCount(); ++i)
        sum += heights[i];
    return sum;
}

namespace {

bool isFixed(const LineStack& stack, size_t index)
{
    // The index is not compared with the line count, so callers that read heights test that
    // themselves.
    return stack.fixedLines > 0 && index < size_t(stack.fixedLines);
}

}  // namespace

int64_t lineTop(const LineStack& stack, size_t index)
{
    int64_t top = 0;
    for (size_t i = 0; i < index && i < stack.count(); ++i)
        top += stack.heights[i];
    // With heights 20, 30, 40, one fixed line and an offset of 25, the tops are 0, -5 and 25. An
    // index equal to the count gives the bottom of the stack.
    return isFixed(stack, index) ? top : top - stack.scrollOffset;
}

bool hiddenUnderFixed(const LineStack& stack, size_t index)
{
    if (isFixed(stack, index) || index >= stack.count())
        return false;
    // The comparison is strict: a line whose bottom just touches the fixed block's lower edge is
    // not hidden.
    return lineTop(stack, index) + stack.heights[index] < stack.fixedHeight();
}

bool partlyUnderFixed(const LineStack& stack, size_t index)
{
    if (isFixed(stack, index) || index >= stack.count())
        return false;
    return lineTop(stack, index) < stack.fixedHeight();
}

int64_t totalLinesHeight(const LineStack& stack)
{
    int64_t sum = 0;
    for (LONG h : stack.heights)
        sum += h;
    return sum;
}

LineRange visibleLineRange(const LineStack& stack, int64_t clientHeight, LONG scaleHeight, LONG hScrollHeight)
{
    const size_t n = stack.count();
    const int64_t available = clientHeight - scaleHeight - hScrollHeight;
    if (totalLinesHeight(stack) <= available)
        return {0, n};

    // Both ends start at n, so the result is empty if no line reaches the top edge, and runs to
    // the last line if none reaches the bottom.
    LineRange range{n, n};
    int64_t above = 0;  // sum of the heights before line i
    for (size_t i = 0; i < n; ++i) {
        const int64_t top = isFixed(stack, i) ? above : above - stack.scrollOffset;
        const int64_t bottom = scaleHeight + top + stack.heights[i];
        above += stack.heights[i];
        if (range.first == n) {
            if (bottom < 0)
                continue;
            range.first = i;
        }
        if (bottom >= clientHeight) {
            range.end = i + 1;
            break;
        }
    }
    return range;
}

bool vScrollShown(ScrollVisibleType barVisible, int64_t totalHeight, int64_t availableHeight)
{
    return barVisible == vtYes || (totalHeight > availableHeight && barVisible != vtNo);
}

ScrollRange vScrollRange(int64_t totalHeight, int64_t availableHeight)
{
    if (totalHeight <= availableHeight)
        return {0, 0, 1.0};
    // The ratio is held at 0 because the available height turns negative when the bands need more
    // than the client area.
    return {0, totalHeight - availableHeight, std::max(0.0, double(availableHeight) / double(totalHeight))};
}

int64_t scrollIntoView(int64_t position, int64_t lineTop, int64_t height, int64_t regionHeight)
{
    if (lineTop < 0)
        return position + lineTop;
    // A line at top 90, height 30, in a region of 100 sticks out by 20, so position 100 becomes
    // 120. A line taller than the region whose top is in view is aligned by its bottom.
    if (lineTop + height > regionHeight)
        return position + lineTop - regionHeight + height;
    return position;
}

// A zero frame rate divides to infinity or NaN, which truncToLong turns into its out-of-range
// value.
LONG frameToTime(LONG frame, double frameRate) { return truncToLong(double(frame) / frameRate * 1000.0); }

// Truncating both ways can lose a frame: at 30 frames per second frame 1 is 33 ms, and 33 ms gives
// 0.99, hence frame 0.
LONG timeToFrame(LONG msec, double frameRate) { return truncToLong(double(msec) / 1000.0 * frameRate); }

}  // namespace nuv::geometry
