// The maths that turns envelope points into levels: linear reading of a
// polyline, Bezier smoothing of its corners and the two-way low-pass filter.
// Levels are in envelope units (-20 .. 20 by default); the envelope divides
// them into gains.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "audio/EnvelopePoint.h"

namespace nuv::audio {

// Replaces every interior corner B by `steps` points of the cubic Bezier
// curve A, B, B, C, where A and C are the midpoints towards B's neighbours.
// The ends stay.  Fewer than 3 points, or fewer than 2 steps, come back
// unchanged.  Single precision throughout.
std::vector<EnvelopePoint> smoothCorners(std::span<const EnvelopePoint> points, int steps);

// Level of the polyline (sorted by x) at x: linear between the last point at
// or before x and the first point after it; before the first point and from
// the last point on, the level of that end point.  An empty curve reads 0.
double levelAt(std::span<const EnvelopePoint> curve, double x);

// levels[i] = levelAt(curve, firstPosition + i) / divisor, in one sweep.
void fillLevels(std::span<const EnvelopePoint> curve, int64_t firstPosition, std::span<float> levels,
                double divisor);

// Second-order low-pass biquad (Q 0.3, corner at pi * steps / base), run once
// forward and once backward over `values`; each value becomes the mean of
// the two runs.  Runs of 1 or 2 values stay as they are.  `scratch` is
// resized and holds both runs.
void lowPassBothWays(std::span<float> values, int steps, int base, std::vector<float>& scratch);

// The point of the polyline at x, interpolated on the segment
// x_k <= x < x_(k+1); outside the polyline (x, the level of the nearer
// end).  Used to cut the envelope where a clip edge is.
EnvelopePoint pointOnCurve(std::span<const EnvelopePoint> curve, float x);

}  // namespace nuv::audio
