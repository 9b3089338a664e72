// The three ways a wave image is drawn, and its vertical layout.  Pure
// drawing onto a surface that starts transparent, one-pixel lines without
// anti-aliasing in the given colour; WaveImages decides which one runs.
// The caller marks the surface dirty for cairo afterwards.
#pragma once

#include "platform/gfx/Surface.h"

#include <cstdint>
#include <span>
#include <vector>

namespace nuv::render {

// Where a sample value lands.  One channel is centred at h + 1 (h = height
// / 2); with two or more, channel 0 is centred at q - 1 and channel 1 at
// h + q + 1 (q = h / 2), each at half the scale.  Full scale reaches about
// 0.89 of the half height.
class WaveLayout {
public:
    WaveLayout(int32_t height, int channels);
    int32_t y(int channel, int16_t value) const;
    int shownChannels() const { return m_channels > 1 ? 2 : 1; }

private:
    int m_channels;
    double m_scale;
    int32_t m_half;
    int32_t m_quarter;
};

// From peaks (per pixel, per channel, (min, max); width × channels × 2
// values): a column from max to min per pixel x = 0 .. width - 3, or a
// one-pixel step when both land on one row.
void drawPeakColumns(gfx::Surface& image, std::span<const int16_t> pixelPeaks, int channels, uint32_t argb);

// At least one frame per pixel: each pixel takes the maximum (even pixels)
// or the minimum (odd pixels) of its bucket of frames, and the pixels are
// joined, so the zigzag fills the wave.
void drawAlternatingExtremes(gfx::Surface& image, std::span<const int16_t> samples, int channels, uint32_t argb);

// Fewer frames than pixels: straight segments between the samples, each
// frame at the column the map gives it.
void drawColumnMap(gfx::Surface& image, std::span<const int16_t> samples, int channels, uint32_t argb);

// ---- sample detail (an editing extension) ----

// The column of frame i of `frames` drawn over `width` pixels: the middle of its span.
int32_t sampleColumn(std::size_t i, std::size_t frames, int32_t width);

// Fewer frames than pixels: a line through the sample values, each at the
// middle of its span; from 4 pixels a frame on, a 3 x 3 dot on each sample.
void drawSampleLine(gfx::Surface& image, std::span<const int16_t> samples, int channels, uint32_t argb);

// Per pixel and channel the (min, max) of the frames the pixel spans, in
// the layout drawPeakColumns takes.
std::vector<int16_t> sampleExtremes(std::span<const int16_t> samples, int channels, int32_t width);

}  // namespace nuv::render
