// Small helpers to build envelopes from a range and a list of points.
#pragma once

#include "audio/Envelope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace nuv::test {

using audio::Envelope;
using audio::EnvelopePoint;

// An envelope over start .. end holding exactly `points` (ordered by x).
inline Envelope envelopeWith(float start, float end, std::initializer_list<EnvelopePoint> points, SHORT type = 0)
{
    Envelope e;
    e.assignRange(start, end);
    e.replacePoints(std::vector<EnvelopePoint>(points));
    e.setType(type);
    return e;
}

MATCHER_P2(PointNear, expected, tolerance, "")
{
    return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance;
}

// Every point of `actual` against `expected`, within 1e-3.
inline void expectPoints(const std::vector<EnvelopePoint>& actual, std::initializer_list<EnvelopePoint> expected)
{
    std::vector<testing::Matcher<EnvelopePoint>> matchers;
    for (const EnvelopePoint& p : expected)
        matchers.push_back(PointNear(p, 1e-3f));
    EXPECT_THAT(actual, testing::ElementsAreArray(matchers));
}

}  // namespace nuv::test

namespace nuv::audio {
inline void PrintTo(const EnvelopePoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace nuv::audio
