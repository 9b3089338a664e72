#include "audio/PeakData.h"

#include <algorithm>

namespace nuv::audio {

int64_t PeakData::peakCount(int64_t sourceLength, int32_t frequency)
{
    // One second at 48000 Hz gives 1000 peak frames; 47 frames at that rate truncate to 0.
    if (frequency <= 0 || sourceLength <= 0)
        return 0;
    return static_cast<int64_t>(static_cast<double>(sourceLength) * 200000.0 / (static_cast<double>(frequency) * 200.0));
}

// The initialisers depend on declaration order: m_buffer is sized from m_count and m_channels,
// which are declared before it.
PeakData::PeakData(int channels, int64_t sourceLength, int32_t frequency)
    : m_channels(std::max(channels, 0)),
      m_sourceLength(sourceLength),
      m_frequency(frequency),
      m_count(peakCount(sourceLength, frequency)),
      m_buffer(static_cast<std::size_t>(m_count) * m_channels * 2)
{
    resetPairs();
}

void PeakData::resetPairs()
{
    // Minimum starts above maximum, so a single sample of whatever value leaves min <= max.
    // m_computed is not touched here.
    for (std::size_t i = 0; i < m_buffer.size(); i += 2) {
        m_buffer[i] = kInitialMin;
        m_buffer[i + 1] = kInitialMax;
    }
}

void PeakData::silenceUnreachedTail()
{
    const std::size_t frameValues = static_cast<std::size_t>(m_channels) * 2;
    const auto untouched = [&](std::size_t frame) {
        for (std::size_t i = frame * frameValues; i < (frame + 1) * frameValues; i += 2)
            if (m_buffer[i] != kInitialMin || m_buffer[i + 1] != kInitialMax)
                return false;
        return true;
    };
    std::size_t end = static_cast<std::size_t>(m_count);
    while (end > 0 && untouched(end - 1))
        --end;
    std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(end * frameValues), m_buffer.end(), int16_t{0});
}

void PeakData::buildPyramid()
{
    if (m_pyramidReady.load(std::memory_order_acquire) || !complete())
        return;
    m_pyramid = std::make_unique<PeakPyramid>(m_buffer, m_channels, m_count);
    m_pyramidReady.store(true, std::memory_order_release);
}

namespace {

// The pixels of peak frames a .. b as the walk below bins them: the walk
// moves to the next pixel at the first frame i with i - a > next, so pixel
// p takes the frames after the previous pixel's up to floor(next) (step is
// at least 1, so no frame skips a pixel).  `next` is summed exactly as the
// walk sums it, so the runs end on the same frames.
void gatherPixels(const PeakPyramid& pyramid, int64_t a, int64_t b, int32_t width, int channels,
                  const std::function<bool()>& stopping, std::vector<int16_t>& pixels)
{
    // The last frame offset (from a) of each pixel; -1 for a pixel the walk
    // never reaches.
    std::vector<int64_t> ends(static_cast<std::size_t>(width), -1);
    const double step = static_cast<double>(b - a) / width;
    double next = step;
    for (int32_t pixel = 0; pixel < width; ++pixel, next += step) {
        ends[static_cast<std::size_t>(pixel)] = std::min(static_cast<int64_t>(next), b - a);
        if (ends[static_cast<std::size_t>(pixel)] == b - a)
            break;
    }
    constexpr int32_t kAhead = 8;
    const auto startOf = [&](int32_t pixel) { return pixel == 0 ? 0 : ends[static_cast<std::size_t>(pixel) - 1] + 1; };
    for (int32_t pixel = 0; pixel < width && ends[static_cast<std::size_t>(pixel)] >= 0; ++pixel) {
        if (stopping && pixel % 256 == 0 && stopping())
            break;
        const int32_t ahead = pixel + kAhead;
        if (ahead < width && ends[static_cast<std::size_t>(ahead)] >= 0)
            pyramid.prefetch(a + startOf(ahead), a + ends[static_cast<std::size_t>(ahead)]);
        const int64_t start = startOf(pixel);
        const int64_t end = ends[static_cast<std::size_t>(pixel)];
        if (end >= start)
            pyramid.gather(a + start, a + end, &pixels[static_cast<std::size_t>(pixel) * channels * 2]);
    }
}

}  // namespace

std::vector<int16_t> peakRange(const PeakData& peaks, int64_t first, int64_t last, int32_t width,
                               const std::function<bool()>& stopping)
{
    const int64_t count = peaks.count();
    const int64_t length = peaks.sourceLength();
    // A source of one frame would divide by zero below.
    if (last <= first || width < 1 || count < 1 || length < 2)
        return {};
    // Positions outside the source are clamped, so no index leaves the buffer.
    const int64_t a = std::clamp<int64_t>((count - 1) * first / (length - 1), 0, count - 1);
    const int64_t b = std::clamp<int64_t>((count - 1) * last / (length - 1), 0, count - 1);
    if (b - a < width)
        return {};

    const int channels = peaks.channels();
    const int shown = std::min(channels, 2);
    std::vector<int16_t> pixels(static_cast<std::size_t>(width) * channels * 2);
    for (std::size_t i = 0; i < pixels.size(); i += 2) {
        pixels[i] = PeakData::kInitialMin;
        pixels[i + 1] = PeakData::kInitialMax;
    }
    if (const PeakPyramid* pyramid = peaks.pyramid()) {
        gatherPixels(*pyramid, a, b, width, channels, stopping, pixels);
        return pixels;
    }
    const std::span<const int16_t> buffer = peaks.buffer();
    const int64_t computed = peaks.computed();
    const double step = static_cast<double>(b - a) / width;
    double next = step;
    int32_t pixel = 0;
    for (int64_t i = a; i <= b; ++i) {
        if (stopping && (i - a) % 4096 == 0 && stopping())
            break;
        if (static_cast<double>(i - a) > next) {
            ++pixel;
            next += step;
            if (pixel >= width)
                break;
        }
        int16_t* out = &pixels[static_cast<std::size_t>(pixel) * channels * 2];
        const int64_t offset = i * channels * 2;
        // Only pairs wholly below computed are final (the scan may be writing
        // the next one).
        const bool final = offset + 2 * channels <= computed;
        for (int c = 0; c < shown; ++c) {
            if (!final) {
                out[2 * c] = 0;
                out[2 * c + 1] = 0;
            } else {
                out[2 * c] = std::min(out[2 * c], buffer[offset + 2 * c]);
                out[2 * c + 1] = std::max(out[2 * c + 1], buffer[offset + 2 * c + 1]);
            }
        }
    }
    return pixels;
}

}  // namespace nuv::audio
