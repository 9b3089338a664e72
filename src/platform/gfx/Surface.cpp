/*
 * Holds 32-bit pixels in memory that both cairo and plain row access use, either allocated here or
 * borrowed from the caller. The factories check sizes and return null on failure, including when
 * the constructor could not get a cairo surface. Code that mixes both kinds of access calls flush
 * before touching pixels directly and markDirty after writing them.
 */
#include "platform/gfx/Surface.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>

namespace nuv::gfx {

std::unique_ptr<Surface> Surface::create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // The product is taken in 64 bits, so a large stride times height cannot overflow int before
    // the limit is checked.
    if (stride <= 0 || int64_t(stride) * height > kMaxBytes)
        return nullptr;
    // Zeroed memory makes a new surface fully transparent.
    auto* pixels = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(stride) * height, 1));
    if (!pixels)
        return nullptr;
    std::unique_ptr<Surface> surface(new Surface(pixels, true, width, height, stride));
    // Returning here destroys the surface, which also frees the pixels it already owns.
    if (!surface->m_cairo)
        return nullptr;
    return surface;
}

// The pixels stay the caller's and must outlive the surface.
std::unique_ptr<Surface> Surface::wrap(const uint32_t* pixels, int width, int height, int strideBytes)
{
    if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || strideBytes < width * 4 ||
        strideBytes % 4 != 0)
        return nullptr;
    // cairo wants a non-const pointer; nothing writes through a wrapped surface.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels));
    std::unique_ptr<Surface> surface(new Surface(bytes, false, width, height, strideBytes));
    if (!surface->m_cairo)
        return nullptr;
    return surface;
}

Surface::Surface(unsigned char* pixels, bool owned, int width, int height, int stride)
    : m_pixels(pixels), m_ownsPixels(owned), m_width(width), m_height(height), m_stride(stride)
{
    cairo_surface_t* cairo = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    // On failure cairo returns an error object, not null, so the status has to be asked for.
    if (cairo_surface_status(cairo) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(cairo);
        cairo = nullptr;
    }
    m_cairo = cairo;
}

Surface::~Surface()
{
    if (m_cairo) {
        // Finishing cuts cairo off from the pixels even if something else still holds a reference,
        // so they can be freed below.
        cairo_surface_finish(m_cairo);
        cairo_surface_destroy(m_cairo);
    }
    if (m_ownsPixels)
        std::free(m_pixels);
}

void Surface::flush() const
{
    if (m_cairo)
        cairo_surface_flush(m_cairo);
}

void Surface::markDirty()
{
    if (m_cairo)
        cairo_surface_mark_dirty(m_cairo);
}

bool Surface::copyPixelsFrom(const Surface& other)
{
    if (other.m_width != m_width || other.m_height != m_height)
        return false;
    other.flush();
    // Our own pending drawing is completed first, or it could land on top of the copied pixels.
    flush();
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    // Copied row by row because the two strides may differ.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(row(y), other.row(y), rowBytes);
    markDirty();
    return true;
}

bool Surface::writePng(const std::string& path) const
{
    if (!m_cairo)
        return false;
    flush();
    return cairo_surface_write_to_png(m_cairo, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace nuv::gfx
