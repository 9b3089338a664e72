/*
 * Holds a pixel buffer sized at construction and draws points and lines into it. Sloped and
 * horizontal lines go through plot, which tests each pixel against the bounds, while vertical
 * lines clip their range once and write directly.
 */
#include "audio/ArgbImage.h"

#include <algorithm>
#include <cstdlib>

namespace nuv::audio {

// Members initialise in declaration order, so stride and pixels use the clamped sides.
ArgbImage::ArgbImage(int32_t w, int32_t h)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      stride(width * 4),
      pixels(static_cast<std::size_t>(width) * height, 0)
{
}

void ArgbImage::plot(int32_t x, int32_t y, uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[static_cast<std::size_t>(y) * width + x] = argb;
}

void ArgbImage::drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb)
{
    // Bresenham over 64-bit error terms; vertical runs (the usual wave
    // column) are clipped to the image first.
    if (x0 == x1) {
        if (x0 < 0 || x0 >= width)
            return;
        const int32_t top = std::max(std::min(y0, y1), 0);
        // A run wholly above or below the image gives top > bottom, so the loop draws nothing.
        const int32_t bottom = std::min(std::max(y0, y1), height - 1);
        for (int32_t y = top; y <= bottom; ++y)
            pixels[static_cast<std::size_t>(y) * width + x0] = argb;
        return;
    }
    const int64_t dx = std::llabs(int64_t{x1} - x0);
    const int64_t dy = -std::llabs(int64_t{y1} - y0);
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int32_t sy = y0 < y1 ? 1 : -1;
    int64_t error = dx + dy;
    int32_t x = x0, y = y0;
    for (;;) {
        plot(x, y, argb);
        if (x == x1 && y == y1)
            break;
        // Both tests need the error from before this step; (0,0) to (3,1) plots (0,0), (1,0),
        // (2,1), (3,1).
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

}  // namespace nuv::audio
