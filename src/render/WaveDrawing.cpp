/*
 * Draws sample values into a surface as one-pixel lines. The drawing functions pick the columns, a
 * WaveLayout gives the rows, and drawLine and plot drop what lies outside the image. Values arrive
 * interleaved by channel, so indexes step by the full channel count although at most the first two
 * channels are drawn. sampleExtremes draws nothing; it reduces samples to the pairs that
 * drawPeakColumns reads. The channel count must be at least 1, since sizes are divided by it.
 */
#include "render/WaveDrawing.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace nuv::render {

namespace {

void plot(gfx::Surface& image, int32_t x, int32_t y, uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.row(y)[x] = argb;
}

// A one-pixel line, both ends included; pixels outside the image are skipped.
void drawLine(gfx::Surface& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t argb)
{
    // Bresenham over 64-bit error terms; vertical runs (the usual wave
    // column) are clipped to the image first.
    if (x0 == x1) {
        if (x0 < 0 || x0 >= image.width())
            return;
        const int32_t top = std::max(std::min(y0, y1), 0);
        const int32_t bottom = std::min(std::max(y0, y1), image.height() - 1);
        for (int32_t y = top; y <= bottom; ++y)
            image.row(y)[x0] = argb;
        return;
    }
    const int64_t dx = std::llabs(int64_t{x1} - x0);
    const int64_t dy = -std::llabs(int64_t{y1} - y0);
    const int32_t sx = x0 < x1 ? 1 : -1;
    const int32_t sy = y0 < y1 ? 1 : -1;
    // dy is negative, so error starts as the difference of the two distances. From (0, 0) to (3,
    // 1) it starts at 3 - 1 = 2, and the loop plots (0, 0), (1, 0), (2, 1), (3, 1).
    int64_t error = dx + dy;
    int32_t x = x0, y = y0;
    for (;;) {
        plot(image, x, y, argb);
        if (x == x1 && y == y1)
            break;
        // Both tests need the error from before this step, and the first one changes it.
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

}  // namespace

WaveLayout::WaveLayout(int32_t height, int channels)
    : m_channels(std::max(channels, 1)), m_scale((height / 2.0) / 36863.0), m_half(height / 2), m_quarter(m_half / 2)
{
}

// Larger values give smaller rows, and any channel but 0 goes to the lower band. At height 100 one
// channel puts 0 on row 51, 32767 on row 7 and -32768 on row 95; two channels are centred on rows
// 24 and 76.
int32_t WaveLayout::y(int channel, int16_t value) const
{
    if (m_channels == 1)
        return static_cast<int32_t>(m_half + 1 - value * m_scale + 0.5);
    const int32_t centre = channel == 0 ? m_quarter - 1 : m_half + m_quarter + 1;
    return static_cast<int32_t>(centre - value * m_scale / 2 + 0.5);
}

void drawPeakColumns(gfx::Surface& image, std::span<const int16_t> pixelPeaks, int channels, uint32_t argb)
{
    const WaveLayout layout(image.height(), channels);
    const auto pixels = static_cast<int32_t>(pixelPeaks.size() / (2 * static_cast<std::size_t>(channels)));
    // Width 10 gives x = 0 .. 7. A flat pair also colours column x + 1, here at most 8, so the
    // last column stays transparent.
    for (int32_t x = 0; x <= std::min(image.width(), pixels) - 3; ++x) {
        for (int c = 0; c < layout.shownChannels(); ++c) {
            const int16_t* pair = &pixelPeaks[(static_cast<std::size_t>(x) * channels + c) * 2];
            const int32_t y1 = layout.y(c, pair[1]);
            const int32_t y2 = layout.y(c, pair[0]);
            if (y1 != y2)
                drawLine(image, x, y1, x, y2, argb);
            else
                drawLine(image, x, y1, x + 1, y2, argb);
        }
    }
}

void drawAlternatingExtremes(gfx::Surface& image, std::span<const int16_t> samples, int channels, uint32_t argb)
{
    const int32_t width = image.width();
    if (width < 1 || samples.empty())
        return;
    const WaveLayout layout(image.height(), channels);
    const int shown = layout.shownChannels();
    // Two channels of 10 frames over 6 columns give 20 / 6 = 3 values a bucket. Column 1 starts at
    // value 3, moves back to 2 and reads frames 1 and 2. The remainder, here the last 2 values,
    // falls in no bucket.
    const std::size_t bucket = samples.size() / static_cast<std::size_t>(width);
    std::vector<int16_t> values(static_cast<std::size_t>(width) * shown);
    for (int32_t k = 0; k < width; ++k) {
        // Buckets are counted in values; each starts on a frame so that a
        // pixel never reads one channel as the other.
        std::size_t first = static_cast<std::size_t>(k) * bucket;
        first -= first % channels;
        const std::size_t end = std::min(samples.size(), static_cast<std::size_t>(k + 1) * bucket);
        for (int c = 0; c < shown; ++c) {
            // Seeds the search, so a column has a value even when its bucket is empty.
            int16_t v = samples[std::min(first + c, samples.size() - 1)];
            for (std::size_t j = first; j < end; j += channels)
                v = (k % 2) ? std::min(v, samples[j + c]) : std::max(v, samples[j + c]);
            values[static_cast<std::size_t>(k) * shown + c] = v;
        }
    }
    for (int32_t x = 1; x <= width - 3; ++x)
        for (int c = 0; c < shown; ++c)
            drawLine(image, x - 1, layout.y(c, values[(x - 1) * shown + c]), x, layout.y(c, values[x * shown + c]), argb);
}

void drawColumnMap(gfx::Surface& image, std::span<const int16_t> samples, int channels, uint32_t argb)
{
    const int32_t width = image.width();
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (width < 1 || frames == 0)
        return;
    // map[k]: the column of frame k.  Columns the walk leaves unassigned
    // (rounding of the step) go to the last column.
    std::vector<int32_t> map(frames, width - 1);
    map[0] = 0;
    // A frame is placed each time the sum of steps reaches 1. 4 frames over 8 columns give step
    // 0.5 and columns 0, 1, 3 and 5; column 7 reaches 1 again with no frame left, which the test
    // of k catches.
    const double step = static_cast<double>(frames) / width;
    double acc = 0.0;
    std::size_t k = 1;
    for (int32_t px = 0; px < width; ++px) {
        acc += step;
        if (acc >= 1.0) {
            acc -= 1.0;
            if (k < frames)
                map[k++] = px;
        }
    }
    const WaveLayout layout(image.height(), channels);
    for (std::size_t i = 1; i < frames; ++i)
        for (int c = 0; c < layout.shownChannels(); ++c)
            drawLine(image, map[i - 1], layout.y(c, samples[(i - 1) * channels + c]), map[i],
                           layout.y(c, samples[i * channels + c]), argb);
}

int32_t sampleColumn(std::size_t i, std::size_t frames, int32_t width)
{
    // Doubling keeps the half in integers: 4 frames over 16 pixels land on columns 2, 6, 10 and
    // 14. For i below frames the result stays below width; frames must not be 0.
    return static_cast<int32_t>((2 * static_cast<int64_t>(i) + 1) * width / (2 * static_cast<int64_t>(frames)));
}

void drawSampleLine(gfx::Surface& image, std::span<const int16_t> samples, int channels, uint32_t argb)
{
    const int32_t width = image.width();
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (width < 1 || frames == 0)
        return;
    const WaveLayout layout(image.height(), channels);
    const bool dots = width >= 4 * static_cast<int64_t>(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const int32_t x = sampleColumn(i, frames, width);
        for (int c = 0; c < layout.shownChannels(); ++c) {
            const int32_t y = layout.y(c, samples[i * channels + c]);
            // The first frame has no predecessor to join, so it is plotted alone, which also makes
            // a single frame visible.
            if (i > 0)
                drawLine(image, sampleColumn(i - 1, frames, width), layout.y(c, samples[(i - 1) * channels + c]), x, y,
                         argb);
            else
                plot(image, x, y, argb);
            if (dots)
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        plot(image, x + dx, y + dy, argb);
        }
    }
}

std::vector<int16_t> sampleExtremes(std::span<const int16_t> samples, int channels, int32_t width)
{
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (width < 1 || frames == 0)
        return {};
    std::vector<int16_t> peaks(static_cast<std::size_t>(width) * channels * 2, 0);
    for (int32_t x = 0; x < width; ++x) {
        const std::size_t begin = static_cast<std::size_t>(int64_t(x) * int64_t(frames) / width);
        // Each span ends where the next begins: 10 frames over 4 pixels give frames 0-1, 2-4, 5-6
        // and 7-9. With fewer frames than pixels, begin + 1 keeps one frame in each span, and
        // neighbouring pixels repeat it.
        const std::size_t end = std::max(begin + 1, static_cast<std::size_t>(int64_t(x + 1) * int64_t(frames) / width));
        for (int c = 0; c < channels; ++c) {
            int16_t low = samples[std::min(begin, frames - 1) * channels + c], high = low;
            for (std::size_t f = begin; f < std::min(end, frames); ++f) {
                low = std::min(low, samples[f * channels + c]);
                high = std::max(high, samples[f * channels + c]);
            }
            peaks[(static_cast<std::size_t>(x) * channels + c) * 2] = low;
            peaks[(static_cast<std::size_t>(x) * channels + c) * 2 + 1] = high;
        }
    }
    return peaks;
}

}  // namespace nuv::render
