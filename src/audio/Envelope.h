// The volume envelope of one selection: a sorted list of (x, y) points over
// the clip, the range it spans, and the curve type that turns it into gain.
#pragma once

#include <vector>

#include "nuv/ComTypes.h"

namespace nuv::audio {

struct EnvelopePoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const EnvelopePoint&, const EnvelopePoint&) = default;
};

class Envelope {
public:
    static constexpr float kDefaultMinX = 0.0f;
    static constexpr float kDefaultMaxX = 22050.0f;
    static constexpr float kDefaultMinY = -20.0f;
    static constexpr float kDefaultMaxY = 20.0f;

    // Flat at 0 over 0 .. 22050.
    Envelope();

    // ---- point list ----
    const std::vector<EnvelopePoint>& points() const { return m_points; }
    float minX() const { return m_minX; }
    float maxX() const { return m_maxX; }
    float minY() const { return m_minY; }
    float maxY() const { return m_maxY; }

    // ---- range (the clip's span as the envelope sees it) ----
    float rangeStart() const { return m_rangeStart; }
    float rangeEnd() const { return m_rangeEnd; }
    // The clip's StartPos/EndPos changed: the points follow it.
    void setRange(float start, float end);

    // ---- curve type: 1 smoothed, 2 filtered, anything else straight ----
    SHORT type() const { return m_type; }
    void setType(SHORT type) { m_type = type; }

private:
    std::vector<EnvelopePoint> m_points;
    float m_minX = kDefaultMinX;
    float m_maxX = kDefaultMaxX;
    float m_minY = kDefaultMinY;
    float m_maxY = kDefaultMaxY;
    float m_rangeStart = kDefaultMinX;
    float m_rangeEnd = kDefaultMaxX;
    SHORT m_type = 1;
};

}  // namespace nuv::audio
