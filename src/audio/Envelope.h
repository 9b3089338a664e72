// The volume envelope of one selection: a sorted list of (x, y) points over
// the clip (x a time-line position, y a level), the range of the clip as
// the envelope sees it, the curve type that turns the points into gains,
// the bracket of a clip-edge drag, and where the envelope sits on screen.
//
// The envelope knows no selection and no control: the selection tells it
// its range and its screen rectangle, the mixdown asks it for gains.
// All members run on the control's thread.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "audio/EnvelopePoint.h"
#include "nuv/ComTypes.h"

namespace nuv::audio {

struct PixelPoint {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Where the envelope is drawn, in the control's client pixels.
struct EnvelopeArea {
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
    friend bool operator==(const EnvelopeArea&, const EnvelopeArea&) = default;
};

class Envelope {
public:
    static constexpr float kDefaultMinX = 0.0f;
    static constexpr float kDefaultMaxX = 22050.0f;
    static constexpr float kDefaultMinY = -20.0f;
    static constexpr float kDefaultMaxY = 20.0f;
    static constexpr int kSmoothSteps = 32;   // points per smoothed corner
    static constexpr int kFilterBase = 1024;  // with kSmoothSteps, the filter's corner
    static constexpr std::size_t kMaxEditPoints = 150;  // mouse editing adds points below this count

    // Flat at 0 over 0 .. 22050.
    Envelope();

    // ---- point list ----
    const std::vector<EnvelopePoint>& points() const { return m_points; }
    float minX() const { return m_minX; }
    float maxX() const { return m_maxX; }
    float minY() const { return m_minY; }
    float maxY() const { return m_maxY; }
    // Exactly two points, both at level 0 (their x does not matter).
    bool isUntouched() const;

    // Clamps x into [minX, maxX] and y into [minY, maxY], inserts the point
    // after every point whose x is <= its x, and returns its index.
    LONG addPoint(float x, float y);
    // An index outside the list is ignored.
    void deletePoint(LONG index);
    void clearPoints() { m_points.clear(); }
    // clearPoints, then addPoint for each point in order.
    void replacePoints(std::span<const EnvelopePoint> points);
    // Moves a point being dragged with the mouse: its level is clamped to
    // the level range; an interior point's x is clamped to the range and to
    // its neighbours, the first and last points keep their x.
    void movePoint(LONG index, float x, float y);

    // Clip resized: the ends go to x1 and x2, interior points are clamped.
    void setXRange(float x1, float x2);
    // Clip moved: interior points keep their (whole) distance from the start.
    void moveXRange(float x1, float x2);
    // The clip is cut in two at x: this envelope keeps the points before x
    // and ends with a point at x at the straight level there; the returned
    // one, for the right part, begins with that point and holds the points
    // after x.  Ranges and limits are divided at x; nothing else changes.
    Envelope splitAt(float x);

    // ---- range (the clip's span as the envelope sees it) ----
    float rangeStart() const { return m_rangeStart; }
    float rangeEnd() const { return m_rangeEnd; }
    float levelTop() const { return m_levelTop; }
    float levelBottom() const { return m_levelBottom; }
    // The clip's StartPos/EndPos changed: the points follow it, moving with
    // it outside an edge drag and cutting or extending at the dragged edge
    // inside one.
    void setRange(float start, float end);
    // The range is set from outside an edit (import, restore): the points
    // are stretched onto it whatever the drag state.
    void assignRange(float start, float end);

    // ---- clip-edge drag bracket (nests) ----
    // `importRunning`: the range is applied again when the drag ends.
    void beginEdgeDrag(bool importRunning);
    // `start`, `end`: the clip's StartPos and EndPos at the release.
    void endEdgeDrag(float start, float end);
    LONG editDepth() const { return m_editDepth; }
    bool rangePending() const { return m_rangePending; }

    // ---- curve type: 1 smoothed, 2 filtered, anything else straight ----
    SHORT type() const { return m_type; }
    void setType(SHORT type) { m_type = type; }

    // ---- screen geometry ----
    // The clip's screen rectangle (horizontal extent and band) changed.
    // Ignored during an edge drag and for sides under 2 pixels; returns
    // whether the area was recomputed.
    bool setClipRect(LONG left, LONG top, LONG width, LONG height);
    const EnvelopeArea& area() const { return m_area; }
    // Value to pixel, in client coordinates.  During an edge drag the range
    // saved at its start maps onto the area.
    PixelPoint toPixel(const EnvelopePoint& point) const;
    // Pixel to value for editing; nothing when the pixel lies more than 20
    // pixels outside the area.  Within those 20 pixels it counts as the edge.
    std::optional<EnvelopePoint> fromPixel(LONG px, LONG py) const;
    // Index of the first point whose 6 x 6 square holds the pixel, or -1.
    LONG hitTest(LONG px, LONG py) const;

    // ---- curves ----
    // The curve as drawn (points after smoothing or filtering).  Rebuilt on
    // each call outside an edge drag; inside one it stays as the drag left
    // it, because the dragged edge is cut on it.
    const std::vector<EnvelopePoint>& shownCurve();
    // gains[i] = the gain (-1 .. 1 with the default levels) at position
    // firstPosition + i.  A filtered curve is filtered over this run alone.
    void fillGains(int64_t firstPosition, std::span<float> gains) const;

private:
    void rebuildShownCurve();
    void dragEnd(float x2);
    void dragStart(float x1);
    float mappingStart() const { return m_editDepth > 0 ? m_savedStart : m_rangeStart; }
    float mappingEnd() const { return m_editDepth > 0 ? m_savedEnd : m_rangeEnd; }

    std::vector<EnvelopePoint> m_points;
    float m_minX = kDefaultMinX;
    float m_maxX = kDefaultMaxX;
    float m_minY = kDefaultMinY;
    float m_maxY = kDefaultMaxY;

    float m_rangeStart = kDefaultMinX;
    float m_rangeEnd = kDefaultMaxX;
    float m_levelTop = kDefaultMaxY;
    float m_levelBottom = kDefaultMinY;
    SHORT m_type = 1;

    // Edge drag: the state at its start, refreshed while the clip grows.
    LONG m_editDepth = 0;
    float m_savedStart = 0.0f;
    float m_savedEnd = 0.0f;
    LONG m_recordedStart = 0;
    LONG m_recordedEnd = 0;
    std::size_t m_savedCount = 0;
    std::vector<EnvelopePoint> m_snapshot;
    bool m_rangePending = false;

    std::vector<EnvelopePoint> m_shownCurve;
    EnvelopeArea m_area;
};

}  // namespace nuv::audio
