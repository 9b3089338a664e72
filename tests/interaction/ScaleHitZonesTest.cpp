// The scale's hit zones at their pixel tolerances, and its click mapping.
#include "interaction/ScaleHitZones.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace nuv::interaction {
namespace {

// A band (0, 0, 500, 24) with HeaderLen 60: the body begins at x = 64;
// the upper third is y <= 8, the lower third y > 16.
ScaleHitInput band(const std::vector<LONG>& markerColumns, LONG xs, LONG xe)
{
    ScaleHitInput in;
    in.rect = RECT{0, 0, 500, 24};
    in.headerLen = 60;
    in.markerColumns = markerColumns;
    in.startColumn = xs;
    in.endColumn = xe;
    // Equal columns make a point cursor and different ones a range, so a row picks the kind of
    // selection through its xs and xe alone.
    in.pointCursor = xs == xe;
    return in;
}

// Each row puts one point against a fresh band. The point cursor is caught up to 7 pixels to
// either side. A range edge reaches 5 pixels outward but only its own column inward, so 200 is
// still the start of 200 ... 300 and 201 is already the inside.
TEST(ScaleHitZones, TolerancesOfTheCursorTheRangeAndTheMarkers)
{
    struct Case {
        const char* name;
        std::vector<LONG> markers;
        LONG xs, xe;
        POINT p;
        int zone;
        LONG marker;
    };
    const Case cases[] = {
        {"point cursor, 7 left", {}, 200, 200, {193, 12}, kScaleCursor, -1},
        {"point cursor, 8 left", {}, 200, 200, {192, 12}, kScaleClick, -1},
        {"point cursor, 7 right", {}, 200, 200, {207, 12}, kScaleCursor, -1},
        {"range start, 5 left", {}, 200, 300, {195, 12}, kScaleRangeStart, -1},
        {"range start, on it", {}, 200, 300, {200, 12}, kScaleRangeStart, -1},
        {"range start, 6 left", {}, 200, 300, {194, 12}, kScaleClick, -1},
        {"range inside", {}, 200, 300, {201, 12}, kScaleCursor, -1},
        {"range end, on it", {}, 200, 300, {300, 12}, kScaleRangeEnd, -1},
        {"range end, 5 right", {}, 200, 300, {305, 12}, kScaleRangeEnd, -1},
        {"range end, 6 right", {}, 200, 300, {306, 12}, kScaleClick, -1},
        {"lower third over the range", {}, 200, 300, {250, 17}, kScaleClick, -1},
        {"middle third bottom row", {}, 200, 300, {250, 16}, kScaleCursor, -1},
        {"left of the body", {}, 40, 40, {63, 12}, kScaleClick, -1},
        {"marker, upper third, 7 away", {400}, 0, 0, {407, 8}, kScaleMarker, 0},
        {"marker, 8 away", {400}, 0, 0, {408, 8}, kScaleClick, -1},
        {"marker in the middle third", {400}, 0, 0, {400, 12}, kScaleMarker, 0},
        {"marker in the lower third", {400}, 0, 0, {400, 20}, kScaleClick, -1},
        {"cursor wins in the middle third", {200}, 200, 200, {200, 12}, kScaleCursor, -1},
        {"marker wins in the upper third", {200}, 200, 200, {200, 3}, kScaleMarker, 0},
        {"first marker in the upper third", {400, 405}, 0, 0, {402, 3}, kScaleMarker, 0},
        {"last marker in the middle third", {400, 405}, 0, 0, {402, 12}, kScaleMarker, 1},
        {"marker over the header, upper third", {30}, 200, 200, {30, 3}, kScaleMarker, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScaleHit hit = scaleHitZone(band(c.markers, c.xs, c.xe), c.p);
        EXPECT_EQ(hit.zone, c.zone);
        // The index tells overlapping markers apart: x = 402 is within 7 pixels of both 400 and
        // 405, and the upper third yields index 0 where the middle third yields 1. Rows that hit
        // no marker expect -1.
        EXPECT_EQ(hit.marker, c.marker);
    }
}

// The expected values follow start + (x - bodyLeft) * (end - start) / (right - bodyLeft - 2),
// rounded to a whole position.
TEST(ScaleHitZones, TheClickMappingRoundsAndSaturates)
{
    // Body 64 ... 500, width 500 - 64 - 2 = 434; view 0 ... 434000: 1000 a pixel.
    EXPECT_EQ(scalePosition(64, 64, 500, 0, 434000), 0);
    EXPECT_EQ(scalePosition(65, 64, 500, 0, 434000), 1000);
    // Ten pixels left of the body: 100 - 10 * 1000 = -9900, so a caller can get a position before
    // the view's start.
    EXPECT_EQ(scalePosition(54, 64, 500, 100, 434100), -9900);  // not clamped
    // Halves round away from zero: 1 pixel of a 3-frame view over 2 pixels.
    EXPECT_EQ(scalePosition(65, 64, 68, 0, 3), 2);
    // -1.5 becomes -2, mirroring the line above; adding a half and flooring would give -1.
    EXPECT_EQ(scalePosition(63, 64, 68, 0, 3), -2);
    // 29936 pixels at almost 5 million positions each far exceed 32 bits, so the result has to
    // stop at INT_MAX instead of wrapping.
    EXPECT_EQ(scalePosition(30000, 64, 500, 0, INT_MAX), INT_MAX);
    // 66 - 64 - 2 leaves a divisor of 0.
    EXPECT_EQ(scalePosition(100, 64, 66, 7, 1000), 7);  // no width: StartView
}

}  // namespace
}  // namespace nuv::interaction
