/*
 * Keeps one drawn image and redraws it only when the request no longer matches the stored key. At
 * the zooms that use peaks, build tries them first and falls back to raw samples when they yield
 * no pixels. The returned pointer refers to the member image, so it holds only until the next
 * rebuild or clear.
 */
#include "audio/WaveImageCache.h"

#include "audio/WaveDrawing.h"

#include <cstdlib>

namespace nuv::audio {

namespace {

bool usesPeaks(int16_t fullZoom) { return fullZoom == 0 || fullZoom == 1; }

}  // namespace

void WaveImageCache::clear()
{
    m_key.reset();
    m_image.reset();
    m_method = WaveDrawingMethod::none;
}

const ArgbImage* WaveImageCache::build(const WaveImageRequest& r)
{
    if (r.stopping)
        return nullptr;
    // A width off by one pixel (rounding while scrolling) keeps the image.
    if (m_key && m_key->first == r.first && m_key->last == r.last && m_key->height == r.height &&
        std::abs(int64_t{m_key->width} - r.width) <= 1 && !r.waveDirty)
        return image();
    // The key stays as it was, so a changed range or size still counts as a mismatch once the
    // peaks arrive.
    if (usesPeaks(r.fullZoom) && !r.peaks)
        return image();

    // Stored before anything below can fail, so a request that yields no image is not tried again
    // until it stops matching or waveDirty is set.
    m_key = WaveImageKey{r.first, r.last, r.width, r.height};
    m_image.reset();
    m_method = WaveDrawingMethod::none;
    if (r.width <= 0 || r.last <= r.first || r.height <= 0)
        return nullptr;

    const uint32_t pen = r.argb | 0xFF000000u;
    if (usesPeaks(r.fullZoom)) {
        std::vector<int16_t> pixelPeaks = peakRange(*r.peaks, r.first, r.last, r.width);
        if (!pixelPeaks.empty()) {
            ArgbImage& image = m_image.emplace(r.width, r.height);
            drawPeakColumns(image, pixelPeaks, r.peaks->channels(), pen);
            m_method = WaveDrawingMethod::peakColumns;
            return &image;
        }
    }
    if (!r.readSamples || r.channels < 1)
        return nullptr;
    const std::vector<int16_t> samples = r.readSamples(r.first, r.last - r.first);
    const std::size_t frames = samples.size() / static_cast<std::size_t>(r.channels);
    if (frames == 0)
        return nullptr;
    ArgbImage& image = m_image.emplace(r.width, r.height);
    if (static_cast<std::size_t>(r.width) > frames) {
        drawColumnMap(image, samples, r.channels, pen);
        m_method = WaveDrawingMethod::columnMap;
    } else {
        drawAlternatingExtremes(image, samples, r.channels, pen);
        m_method = WaveDrawingMethod::alternatingExtremes;
    }
    return &image;
}

}  // namespace nuv::audio
