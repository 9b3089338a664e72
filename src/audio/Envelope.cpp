#include "audio/Envelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/GainCurve.h"
#include "platform/com/Saturation.h"

namespace nuv::audio {

namespace {

// min/max rather than std::clamp: a range whose ends crossed must not be
// undefined behaviour.  NaN takes the lower bound.
float clampTo(float value, float lo, float hi)
{
    if (std::isnan(value))
        return lo;
    return std::min(std::max(value, lo), hi);
}


constexpr int64_t kMaxShownColumns = int64_t{1} << 20;


}  // namespace

Envelope::Envelope() : m_points{{kDefaultMinX, 0.0f}, {kDefaultMaxX, 0.0f}} {}

bool Envelope::isUntouched() const
{
    return m_points.size() == 2 && m_points[0].y == 0.0f && m_points[1].y == 0.0f;
}

// Clamping comes before the search, so the index fits the stored x. With the default two points,
// adding (30000, 25) stores (22050, 20) behind the last point and returns 2.
LONG Envelope::addPoint(float x, float y)
{
    const EnvelopePoint point{clampTo(x, m_minX, m_maxX), clampTo(y, m_minY, m_maxY)};
    const auto at = std::upper_bound(m_points.begin(), m_points.end(), point.x,
                                     [](float value, const EnvelopePoint& p) { return value < p.x; });
    const auto index = at - m_points.begin();
    m_points.insert(at, point);
    return static_cast<LONG>(index);
}

// End points can be deleted too, down to an empty list, which is why the range methods check for
// one before using front() or back().
void Envelope::deletePoint(LONG index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_points.size())
        m_points.erase(m_points.begin() + index);
}

void Envelope::replacePoints(std::span<const EnvelopePoint> points)
{
    // The list is emptied before `points` is read, so the span must not view m_points itself.
    // Unsorted input comes out sorted, and points of equal x keep their given order.
    m_points.clear();
    m_points.reserve(points.size());
    for (const EnvelopePoint& p : points)
        addPoint(p.x, p.y);
}

void Envelope::movePoint(LONG index, float x, float y)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size())
        return;
    const auto i = static_cast<std::size_t>(index);
    EnvelopePoint& point = m_points[i];
    // The level ends are ordered first, so a scale with its top below its bottom still clamps
    // properly.
    point.y = clampTo(y, std::min(m_levelBottom, m_levelTop), std::max(m_levelBottom, m_levelTop));
    if (i == 0 || i + 1 == m_points.size())
        return;
    // The neighbours are applied last and so win over the range: a dragged point may share a
    // neighbour's x but not pass it.
    const float inRange = clampTo(x, m_rangeStart, m_rangeEnd);
    point.x = clampTo(inRange, m_points[i - 1].x, m_points[i + 1].x);
}

void Envelope::setXRange(float x1, float x2)
{
    m_minX = x1;
    m_maxX = x2;
    if (m_points.empty())
        return;
    m_points.front().x = x1;
    m_points.back().x = x2;
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i)
        m_points[i].x = clampTo(m_points[i].x, x1, x2);
}

void Envelope::moveXRange(float x1, float x2)
{
    m_minX = x1;
    m_maxX = x2;
    if (m_points.empty())
        return;
    // Read before the first point is overwritten, since every interior distance is measured from
    // it. With points at 100, 150.7 and 200 moved to 300 .. 400, the middle distance 50.7 is cut
    // to 50 and the point lands at 350.
    const float oldStart = m_points.front().x;
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i)
        m_points[i].x = clampTo(std::trunc(m_points[i].x - oldStart) + x1, x1, x2);
    m_points.back().x = x2;
    m_points.front().x = x1;
}

void Envelope::setRange(float start, float end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
    if (m_points.empty())
        return;
    // Inside a drag one edge follows per call, the end being tested first. The recorded edges are
    // those of the last drag step, so a repeated call with the same whole positions changes
    // nothing.
    if (m_editDepth == 0)
        moveXRange(start, end);
    else if (end != static_cast<float>(m_recordedEnd))
        dragEnd(end);
    else if (start != static_cast<float>(m_recordedStart))
        dragStart(start);
}

Envelope Envelope::splitAt(float x)
{
    Envelope right = *this;
    const EnvelopePoint cut{x, static_cast<float>(levelAt(m_points, x))};
    const auto after = std::upper_bound(m_points.begin(), m_points.end(), x,
                                        [](float value, const EnvelopePoint& p) { return value < p.x; });
    const auto before = std::lower_bound(m_points.begin(), m_points.end(), x,
                                         [](const EnvelopePoint& p, float value) { return p.x < value; });
    // Points at x itself: the left part ends at the first of them (the level
    // it reached), the right part starts at the level after the last.
    const EnvelopePoint leftEnd = (before != m_points.end() && before->x == x) ? *before : cut;
    right.m_points.assign(1, cut);
    right.m_points.insert(right.m_points.end(), after, m_points.end());
    m_points.erase(before, m_points.end());
    m_points.push_back(leftEnd);
    m_maxX = x;
    m_rangeEnd = x;
    right.m_minX = x;
    right.m_rangeStart = x;
    return right;
}

void Envelope::assignRange(float start, float end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
    setXRange(start, end);
}

void Envelope::beginEdgeDrag(bool importRunning)
{
    // The curve is built from the points as they stand before the drag, then left alone by
    // shownCurve, so each shrinking step cuts the same shape instead of an already cut one.
    rebuildShownCurve();
    ++m_editDepth;
    m_savedStart = m_rangeStart;
    m_savedEnd = m_rangeEnd;
    m_recordedStart = com::saturateToLong(m_rangeStart);
    m_recordedEnd = com::saturateToLong(m_rangeEnd);
    m_savedCount = m_points.size();
    m_snapshot = m_points;
    if (importRunning)
        m_rangePending = true;
}

void Envelope::endEdgeDrag(float start, float end)
{
    if (m_editDepth == 0)
        return;
    --m_editDepth;
    if (m_rangePending) {
        m_rangeStart = start;
        m_rangeEnd = end;
        if (!m_points.empty()) {
            dragStart(start);
            dragEnd(end);
        }
        m_rangePending = false;
    }
    if (m_editDepth < 1) {
        m_snapshot.clear();
        m_snapshot.shrink_to_fit();
        // Inside the drag the bounds stayed where it began, so that growing
        // continued the curve from the old end; from now on they are the
        // clip's, as they are when the envelope is read back.
        m_minX = m_rangeStart;
        m_maxX = m_rangeEnd;
    }
}

// The end edge moves to x2.  Shrinking cuts the envelope on the curve drawn
// at the drag's start, dropping the points passed and bringing back those
// uncovered again; growing continues the envelope flat from the old end.
void Envelope::dragEnd(float x2)
{
    m_recordedEnd = com::saturateToLong(x2);
    if (x2 <= m_savedEnd) {
        const std::vector<EnvelopePoint>& curve = m_shownCurve.empty() ? m_snapshot : m_shownCurve;
        EnvelopePoint cut = pointOnCurve(curve, x2);
        // Past its last point the curve returns x2 itself. Without this cap the restore loop would
        // find the snapshot's last point before the cut and add it a second time.
        if (!m_snapshot.empty())
            cut.x = std::min(cut.x, m_snapshot.back().x);
        m_points.back() = cut;
        // One mouse step may pass several points: drop and restore all of them.
        while (m_points.size() > 2 && m_points.back().x < m_points[m_points.size() - 2].x)
            m_points.erase(m_points.end() - 2);
        // The surviving points before the cut match the start of the snapshot, so size - 1 indexes
        // the next one to restore. With a snapshot at 0, 10, 20, 30, a cut at 15 leaves 0, 10, 15;
        // dragging out to 25 brings back 20 and stops at 30.
        while (m_points.size() - 1 < m_snapshot.size() &&
               m_snapshot[m_points.size() - 1].x < m_points.back().x) {
            const EnvelopePoint again = m_snapshot[m_points.size() - 1];
            addPoint(again.x, again.y);
        }
        return;
    }
    // maxX is still the old end, so the added point lands there.
    if (m_points.size() == m_savedCount)
        addPoint(x2, m_points.back().y);
    else
        setXRange(m_rangeStart, x2);
    // A later shrink in the same drag has to cut the grown envelope, so both things it reads are
    // renewed.
    rebuildShownCurve();
    m_snapshot = m_points;
}

// Mirror image of dragEnd for the start edge.
void Envelope::dragStart(float x1)
{
    m_recordedStart = com::saturateToLong(x1);
    if (x1 >= m_savedStart) {
        const std::vector<EnvelopePoint>& curve = m_shownCurve.empty() ? m_snapshot : m_shownCurve;
        m_points.front() = pointOnCurve(curve, x1);
        while (m_points.size() > 2 && m_points[1].x < m_points[0].x)
            m_points.erase(m_points.begin() + 1);
        // Survivors match the snapshot's tail here, so the index counts from the back. With 0, 10,
        // 20, 30 cut at 15, the list is 15, 20, 30; moving to 5 tests snapshot[1] and restores 10.
        // The size test also keeps the unsigned subtraction from wrapping.
        while (m_points.size() <= m_snapshot.size() &&
               m_points.front().x < m_snapshot[m_snapshot.size() - m_points.size()].x) {
            const EnvelopePoint again = m_snapshot[m_snapshot.size() - m_points.size()];
            addPoint(again.x, again.y);
        }
        return;
    }
    // minX is still the old start, so the added point lands there.
    if (m_points.size() == m_savedCount)
        addPoint(x1, m_points.front().y);
    else
        setXRange(x1, m_rangeEnd);
    rebuildShownCurve();
    m_snapshot = m_points;
}

bool Envelope::setClipRect(LONG left, LONG top, LONG width, LONG height)
{
    // The area stays fixed during a drag because it pairs with the saved range in toPixel and
    // fromPixel.
    if (m_editDepth > 0 || width < 2 || height < 2)
        return false;
    m_area.left = left;
    // An eighth of the height is left free above: top 40 and height 80 give an area from 50 with
    // height 59.
    m_area.top = com::saturateToLong(int64_t{top} + height / 8);
    m_area.width = width;
    // A band too low for the 11-pixel margin leaves no envelope height.
    m_area.height = std::max<LONG>(0, height - (height / 8 + 11));
    return true;
}

PixelPoint Envelope::toPixel(const EnvelopePoint& point) const
{
    const float x1 = mappingStart();
    const float x2 = mappingEnd();
    // An empty range maps to the left edge instead of dividing by zero. Positions outside the
    // range are not clamped and land outside the area.
    const LONG dx = x2 != x1 ? com::saturateToLong((point.x - x1) * static_cast<float>(m_area.width) / (x2 - x1)) : 0;
    const float levels = m_levelTop - m_levelBottom;
    const LONG dy =
        levels != 0.0f ? com::saturateToLong((m_levelTop - point.y) * static_cast<float>(m_area.height) / levels) : 0;
    return {com::saturateToLong(int64_t{m_area.left} + dx), com::saturateToLong(int64_t{m_area.top} + dy)};
}

std::optional<EnvelopePoint> Envelope::fromPixel(LONG px, LONG py) const
{
    const int64_t w = m_area.width;
    const int64_t h = m_area.height;
    int64_t dx = int64_t{px} - m_area.left;
    int64_t dy = int64_t{py} - m_area.top;
    if (dx < -20 || dx > w + 20 || dy < -20 || dy > h + 20)
        return std::nullopt;
    // With a width of 100, an offset of 115 counts as 100, while 121 was already refused above.
    dx = std::clamp<int64_t>(dx, 0, w);
    dy = std::clamp<int64_t>(dy, 0, h);
    const float x1 = mappingStart();
    const float x2 = mappingEnd();
    const float x = w != 0 ? (x2 - x1) * static_cast<float>(dx) / static_cast<float>(w) + x1 : x1;
    const float levels = m_levelTop - m_levelBottom;
    const float y = h != 0 ? m_levelTop - levels * static_cast<float>(dy) / static_cast<float>(h) : m_levelTop;
    return EnvelopePoint{x, y};
}

LONG Envelope::hitTest(LONG px, LONG py) const
{
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const PixelPoint p = toPixel(m_points[i]);
        const int64_t x = px;
        const int64_t y = py;
        // The square is half open: a point drawn at x 100 is hit from 97 to 102. Where squares
        // overlap, the lowest index wins. The 64-bit sums cannot overflow for points saturated at
        // the LONG limits.
        if (x >= int64_t{p.x} - 3 && x < int64_t{p.x} + 3 && y >= int64_t{p.y} - 3 && y < int64_t{p.y} + 3)
            return static_cast<LONG>(i);
    }
    return -1;
}

const std::vector<EnvelopePoint>& Envelope::shownCurve()
{
    if (m_editDepth == 0)
        rebuildShownCurve();
    return m_shownCurve;
}

void Envelope::rebuildShownCurve()
{
    // Without an interior point there is no corner to round, and the filtered curve divides by the
    // area's width.
    if (m_points.size() < 3 || (m_type != 1 && m_type != 2) || (m_type == 2 && m_area.width <= 0)) {
        m_shownCurve = m_points;
        return;
    }
    if (m_type == 1) {
        m_shownCurve = smoothCorners(m_points, kSmoothSteps);
        return;
    }
    // Filtered over kFilterBase samples of the whole clip, then read back
    // once per pixel column: smoothing relative to the clip's length.
    const float x1 = m_rangeStart;
    const float span = m_rangeEnd - m_rangeStart;
    std::vector<float> samples(kFilterBase);
    for (int i = 0; i < kFilterBase; ++i) {
        const float x = x1 + span * static_cast<float>(i) / static_cast<float>(kFilterBase);
        samples[static_cast<std::size_t>(i)] = static_cast<float>(levelAt(m_points, x));
    }
    std::vector<float> scratch;
    lowPassBothWays(samples, kSmoothSteps, kFilterBase, scratch);
    // One point per pixel column; an area wider than any screen (a clip
    // zoomed far in) takes every n-th column so the curve stays bounded.
    const int64_t width = m_area.width;
    const int64_t columns = std::min<int64_t>(width, kMaxShownColumns);
    m_shownCurve.resize(static_cast<std::size_t>(columns));
    for (int64_t i = 0; i < columns; ++i) {
        // Up to the limit this is simply i; at twice the limit, i = 3 reads column 6. The column
        // stays below the width, so the sample index below stays under kFilterBase.
        const int64_t column = i * width / columns;
        const float x = x1 + span * static_cast<float>(column) / static_cast<float>(width);
        const auto sample = static_cast<std::size_t>(kFilterBase * column / width);
        m_shownCurve[static_cast<std::size_t>(i)] = {x, samples[sample]};
    }
}

void Envelope::fillGains(int64_t firstPosition, std::span<float> gains) const
{
    // Half the level span, so the default -20 .. 20 divides by 20 and level 10 becomes 0.5.
    const double divisor = (double{m_levelTop} - m_levelBottom) / 2.0;
    if (m_type == 1 && m_points.size() >= 3)
        fillLevels(smoothCorners(m_points, kSmoothSteps), firstPosition, gains, divisor);
    else
        fillLevels(m_points, firstPosition, gains, divisor);
    if (m_type == 2) {
        std::vector<float> scratch;
        // The filter starts from the run's own end values, so splitting a range over several calls
        // changes the gains near the seams. Here it steps per position, not per 1024th of the clip
        // as in the drawn curve.
        lowPassBothWays(gains, kSmoothSteps, kFilterBase, scratch);
    }
}

}  // namespace nuv::audio
