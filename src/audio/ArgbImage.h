// A 32-bit ARGB pixel buffer (0xAARRGGBB per pixel, rows top-down, stride in
// bytes as a cairo image surface has it), with the one primitive the wave
// image needs: a one-pixel line without anti-aliasing, both ends included.
#pragma once

#include <cstdint>
#include <vector>

namespace nuv::audio {

struct ArgbImage {
    ArgbImage() = default;
    // width × height transparent pixels; sides below 0 count as 0.
    ArgbImage(int32_t width, int32_t height);

    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes per row
    std::vector<uint32_t> pixels;

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Pixels outside the image are skipped.
    void plot(int32_t x, int32_t y, uint32_t argb);
    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb);
};

}  // namespace nuv::audio
