#include "audio/GainCurve.h"

#include <algorithm>
#include <cmath>

namespace nuv::audio {

namespace {

EnvelopePoint midpoint(const EnvelopePoint& a, const EnvelopePoint& b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
}

// Index of the first point whose x is greater than `x`.
std::size_t firstAfter(std::span<const EnvelopePoint> curve, double x)
{
    const auto it = std::upper_bound(curve.begin(), curve.end(), x,
                                     [](double value, const EnvelopePoint& p) { return value < p.x; });
    return static_cast<std::size_t>(it - curve.begin());
}

// `after` is the number of points at or before x.
double levelBetween(std::span<const EnvelopePoint> curve, std::size_t after, double x)
{
    if (after == 0)
        return curve.front().y;
    if (after == curve.size())
        return curve.back().y;
    const EnvelopePoint& lo = curve[after - 1];
    const EnvelopePoint& hi = curve[after];
    // hi.x > x >= lo.x, so the segment has a length.
    return lo.y + (double{hi.y} - lo.y) * (x - lo.x) / (double{hi.x} - lo.x);
}

// How many whole positions x, x + 1, ... lie before `limit` (at least 1,
// at most `remaining`).
std::size_t stepsBefore(float limit, double x, std::size_t remaining)
{
    const double steps = std::ceil(double{limit} - x);
    if (!(steps > 1.0))
        return 1;
    return steps >= static_cast<double>(remaining) ? remaining : static_cast<std::size_t>(steps);
}

}  // namespace

std::vector<EnvelopePoint> smoothCorners(std::span<const EnvelopePoint> points, int steps)
{
    if (points.size() < 3 || steps < 2)
        return {points.begin(), points.end()};
    std::vector<EnvelopePoint> curve;
    curve.reserve((points.size() - 2) * static_cast<std::size_t>(steps) + 2);
    curve.push_back(points.front());
    const float last = static_cast<float>(steps - 1);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const EnvelopePoint& b = points[i];
        const EnvelopePoint a = midpoint(points[i - 1], b);
        const EnvelopePoint c = midpoint(b, points[i + 1]);
        for (int s = 0; s < steps; ++s) {
            const float t = static_cast<float>(s) / last;
            const float u = 1.0f - t;
            const float w0 = u * u * u;
            const float w1 = 3.0f * u * u * t;
            const float w2 = 3.0f * u * t * t;
            const float w3 = t * t * t;
            curve.push_back({w0 * a.x + w1 * b.x + w2 * b.x + w3 * c.x, w0 * a.y + w1 * b.y + w2 * b.y + w3 * c.y});
        }
    }
    curve.push_back(points.back());
    return curve;
}

double levelAt(std::span<const EnvelopePoint> curve, double x)
{
    if (curve.empty())
        return 0.0;
    return levelBetween(curve, firstAfter(curve, x), x);
}

void fillLevels(std::span<const EnvelopePoint> curve, int64_t firstPosition, std::span<float> levels,
                double divisor)
{
    if (curve.empty() || divisor == 0.0) {
        std::fill(levels.begin(), levels.end(), 0.0f);
        return;
    }
    // Positions rise by one per value, so the segment only ever moves right;
    // each run of positions inside one segment is a straight line.
    std::size_t after = firstAfter(curve, static_cast<double>(firstPosition));
    std::size_t i = 0;
    while (i < levels.size()) {
        const double x = static_cast<double>(firstPosition + static_cast<int64_t>(i));
        while (after < curve.size() && curve[after].x <= x)
            ++after;
        if (after == 0 || after == curve.size()) {
            // Held end: flat up to the next point, or to the end of the run.
            const float level = static_cast<float>(levelBetween(curve, after, x) / divisor);
            const std::size_t stop =
                after == 0 ? i + stepsBefore(curve.front().x, x, levels.size() - i) : levels.size();
            for (; i < stop; ++i)
                levels[i] = level;
            continue;
        }
        const EnvelopePoint& lo = curve[after - 1];
        const EnvelopePoint& hi = curve[after];
        const double base = lo.y / divisor;
        const double slope = (double{hi.y} - lo.y) / (double{hi.x} - lo.x) / divisor;
        const std::size_t stop = i + stepsBefore(hi.x, x, levels.size() - i);
        for (; i < stop; ++i) {
            const double p = static_cast<double>(firstPosition + static_cast<int64_t>(i));
            levels[i] = static_cast<float>(base + slope * (p - lo.x));
        }
    }
}

void lowPassBothWays(std::span<float> values, int steps, int base, std::vector<float>& scratch)
{
    const std::size_t n = values.size();
    if (n < 3 || base == 0)
        return;

    // Coefficients in single precision.
    const float omega = 3.14159265358979f * static_cast<float>(steps) / static_cast<float>(base);
    const float q = 0.3f;
    const float cosOmega = std::cos(omega);
    const float alpha = std::sin(omega) / (2.0f * q);
    const float b0 = (1.0f - cosOmega) / 2.0f;
    const float b1 = 1.0f - cosOmega;
    const float b2 = b0;
    const float a0 = 1.0f + alpha;
    const float a1 = -2.0f * cosOmega;
    const float a2 = 1.0f - alpha;

    // The forward run and the run over the reversed input are independent
    // recursions; running them side by side lets their latencies overlap.
    scratch.resize(2 * n);
    float* forward = scratch.data();
    float* backward = scratch.data() + n;  // stored at the input's indices
    const float* x = values.data();
    forward[0] = x[0];
    forward[1] = x[1];
    backward[n - 1] = x[n - 1];
    backward[n - 2] = x[n - 2];
    for (std::size_t i = 2; i < n; ++i) {
        forward[i] = (b0 * x[i] + b1 * x[i - 1] + b2 * x[i - 2] - a1 * forward[i - 1] - a2 * forward[i - 2]) / a0;
        const std::size_t j = n - 1 - i;
        backward[j] =
            (b0 * x[j] + b1 * x[j + 1] + b2 * x[j + 2] - a1 * backward[j + 1] - a2 * backward[j + 2]) / a0;
    }
    for (std::size_t i = 0; i < n; ++i)
        values[i] = (forward[i] + backward[i]) / 2.0f;
}

EnvelopePoint pointOnCurve(std::span<const EnvelopePoint> curve, float x)
{
    if (curve.empty())
        return {x, 0.0f};
    for (std::size_t k = 0; k + 1 < curve.size(); ++k) {
        const EnvelopePoint& a = curve[k];
        const EnvelopePoint& b = curve[k + 1];
        if (a.x <= x && x < b.x) {
            const float t = 1.0f - (b.x - x) / (b.x - a.x);
            return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    // Outside the curve the level of its nearer end, at x itself.
    return {x, x < curve.front().x ? curve.front().y : curve.back().y};
}

}  // namespace nuv::audio
