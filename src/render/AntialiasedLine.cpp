/*
 * Draws a line by stepping one pixel at a time along its longer axis and splitting the colour
 * between the two pixels nearest the exact position on the other axis. The endpoints are first
 * normalised so one loop serves every direction, and blend makes the final clip test for each
 * pixel.
 */
#include "render/AntialiasedLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nuv::render {
namespace {

// colour (opaque) over the pixel at coverage 0 ... 1.
void blend(gfx::Surface& surface, const gfx::Rect& clip, int x, int y, gfx::Argb colour, double coverage)
{
    if (!clip.contains(x, y) || coverage <= 0)
        return;
    uint32_t& out = surface.row(y)[x];
    const uint32_t a = uint32_t(std::lround(std::min(coverage, 1.0) * 255));
    // Adding 127 before dividing rounds to nearest: source 255 over 0 at coverage 0.25 has a = 64
    // and gives 64.
    auto channel = [&](int shift) {
        const uint32_t s = (colour >> shift) & 0xFF, d = (out >> shift) & 0xFF;
        return ((s * a + d * (255 - a) + 127) / 255) << shift;
    };
    out = 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

void drawAntialiasedLine(gfx::Canvas& canvas, double x0, double y0, double x1, double y1, gfx::Argb colour)
{
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    const gfx::Rect clip = canvas.clip();
    if (clip.empty())
        return;
    // Swapping the axes of a steep line keeps the gradient within -1 ... 1, so no step leaves a
    // gap; plot swaps them back.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // The major axis is walked over the clip's extent only.
    const double low = steep ? clip.top : clip.left;
    const double high = (steep ? clip.bottom : clip.right) - 1;
    const double dx = x1 - x0;
    // dx is 0 only when both ends coincide, since a vertical line was swapped above.
    const double gradient = dx == 0 ? 0 : (y1 - y0) / dx;
    const double first = std::max(std::round(x0), low);
    const double last = std::min(std::round(x1), high);
    if (first > last)
        return;
    gfx::Surface& surface = canvas.directPixels();
    auto plot = [&](double major, double minor, double coverage) {
        // A minor of 7.25 gives pixel 7 three quarters of the coverage and pixel 8 one quarter.
        const int a = int(major), b = int(std::floor(minor));
        const double fraction = minor - std::floor(minor);
        if (steep) {
            blend(surface, clip, b, a, colour, coverage * (1 - fraction));
            blend(surface, clip, b + 1, a, colour, coverage * fraction);
        } else {
            blend(surface, clip, a, b, colour, coverage * (1 - fraction));
            blend(surface, clip, a, b + 1, colour, coverage * fraction);
        }
    };
    // Beyond this margin both pixels of a pair miss the clip. The test also bounds minor before
    // plot casts it to int.
    const double minorLow = (steep ? clip.left : clip.top) - 2.0;
    const double minorHigh = (steep ? clip.right : clip.bottom) + 2.0;
    for (double major = first; major <= last; major += 1.0) {
        const double minor = y0 + gradient * (major - x0);
        if (minor < minorLow || minor > minorHigh)
            continue;
        plot(major, minor, 1.0);
    }
}

}  // namespace nuv::render
