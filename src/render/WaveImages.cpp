/*
 * Keeps one wave image per selection and draws it again when a request no longer matches the kept
 * key. WaveImages::build finds or renews the selection's entry and passes the request to
 * WaveImage::build, which turns to sample detail, peaks and raw samples in that order. The
 * surfaces handed out stay owned by the entry, so a pointer ends with the next rebuild or with the
 * entry's removal.
 */
#include "render/WaveImages.h"

#include "render/WaveDrawing.h"

#include <cstdlib>

namespace nuv::render {

namespace {

bool usesPeaks(int16_t fullZoom) { return fullZoom == 0 || fullZoom == 1; }

}  // namespace

bool WaveImage::buildSampleDetail(const WaveImageBuild& r, uint32_t pen)
{
    const std::vector<int16_t> samples = r.readSamples(r.first, r.last - r.first);
    // The drawing is chosen by the frames really read, and these are spread over the full width.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(r.channels);
    if (frames == 0)
        return false;
    m_image = gfx::Surface::create(r.width, r.height);
    if (!m_image)
        return false;
    if (static_cast<std::size_t>(r.width) > frames) {
        drawSampleLine(*m_image, samples, r.channels, pen);
        m_method = WaveDrawingMethod::sampleLine;
    } else {
        drawPeakColumns(*m_image, sampleExtremes(samples, r.channels, r.width), r.channels, pen);
        m_method = WaveDrawingMethod::sampleExtremes;
    }
    m_image->markDirty();
    return true;
}

void WaveImage::clear()
{
    m_key.reset();
    m_image.reset();
    m_method = WaveDrawingMethod::none;
}

const gfx::Surface* WaveImage::build(const WaveImageBuild& r)
{
    if (r.stopping)
        return nullptr;
    // A width off by one pixel (rounding while scrolling) keeps the image.
    if (m_key && m_key->first == r.first && m_key->last == r.last && m_key->height == r.height &&
        m_key->sampleDetail == r.sampleDetail && std::abs(int64_t{m_key->width} - r.width) <= 1 && !r.waveDirty)
        return image();
    // 800 pixels take up to 6400 frames in detail; a longer range gets the usual drawing.
    const bool detail = r.sampleDetail && r.readSamples && r.channels >= 1 && r.width > 0 &&
                        r.last - r.first <= kMaxDetailFramesPerColumn * int64_t{r.width};
    // The key is left alone, so it goes on describing the older image returned here.
    if (!detail && usesPeaks(r.fullZoom) && !r.peaks)
        return image();

    // The key holds the width the image was built for, not the last one asked for: after 100, a
    // request for 101 keeps the image and 102 rebuilds it, so small changes cannot add up.
    m_key = WaveImageKey{r.first, r.last, r.width, r.height, r.sampleDetail};
    m_image.reset();
    m_method = WaveDrawingMethod::none;
    if (r.width <= 0 || r.last <= r.first || r.height <= 0)
        return nullptr;

    const uint32_t pen = r.argb | 0xFF000000u;
    if (detail) {
        if (buildSampleDetail(r, pen))
            return m_image.get();
        // The samples cannot be read (yet): the usual drawing, when it can be
        // had; else no image, and the next frame tries again.
        if (usesPeaks(r.fullZoom) && !r.peaks) {
            // With the key left in place, the next equal request would count as a match and return
            // the missing image without reading again.
            m_key.reset();
            return nullptr;
        }
    }
    // An empty result from peakRange is not the end: control goes on to the raw samples below.
    if (usesPeaks(r.fullZoom)) {
        std::vector<int16_t> pixelPeaks = audio::peakRange(*r.peaks, r.first, r.last, r.width);
        if (!pixelPeaks.empty()) {
            m_image = gfx::Surface::create(r.width, r.height);
            if (!m_image)
                return nullptr;
            drawPeakColumns(*m_image, pixelPeaks, r.peaks->channels(), pen);
            m_image->markDirty();
            m_method = WaveDrawingMethod::peakColumns;
            return m_image.get();
        }
    }
    if (!r.readSamples || r.channels < 1)
        return nullptr;
    const std::vector<int16_t> samples = r.readSamples(r.first, r.last - r.first);
    const std::size_t frames = samples.size() / static_cast<std::size_t>(r.channels);
    if (frames == 0)
        return nullptr;
    m_image = gfx::Surface::create(r.width, r.height);
    if (!m_image)
        return nullptr;
    // 800 pixels with 500 frames take the column map; from 800 frames on, a column has at least
    // one frame to choose an extreme from.
    if (static_cast<std::size_t>(r.width) > frames) {
        drawColumnMap(*m_image, samples, r.channels, pen);
        m_method = WaveDrawingMethod::columnMap;
    } else {
        drawAlternatingExtremes(*m_image, samples, r.channels, pen);
        m_method = WaveDrawingMethod::alternatingExtremes;
    }
    m_image->markDirty();
    return m_image.get();
}

// ---- the images of all selections ----

const gfx::Surface* WaveImages::build(const void* selection, const std::shared_ptr<const void>& lifetime,
                                      const WaveImageBuild& request)
{
    // The address finds the entry and the token confirms it. When neither token orders before the
    // other, both share one owner; this comparison also works on an expired token.
    auto found = m_entries.find(selection);
    if (found == m_entries.end()) {
        beginFrame();  // a new selection: the entries of gone ones go first
        found = m_entries.emplace(selection, Entry{lifetime, {}}).first;
    } else if (found->second.lifetime.owner_before(lifetime) || lifetime.owner_before(found->second.lifetime)) {
        // Another selection at the address of one that is gone.
        found->second = Entry{lifetime, {}};
    }
    return found->second.image.build(request);
}

const WaveImage* WaveImages::find(const void* selection, const std::shared_ptr<const void>& lifetime) const
{
    const auto found = m_entries.find(selection);
    if (found == m_entries.end() || found->second.lifetime.owner_before(lifetime) ||
        lifetime.owner_before(found->second.lifetime))
        return nullptr;
    // The entry may exist without a surface, so image() on the result can still be null.
    return &found->second.image;
}

void WaveImages::beginFrame()
{
    std::erase_if(m_entries, [](const auto& entry) { return entry.second.lifetime.expired(); });
}

}  // namespace nuv::render
