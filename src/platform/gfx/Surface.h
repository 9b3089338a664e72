// A drawing surface: ARGB32 pixels (premultiplied) in memory, wrapped as a
// cairo image surface so that both the direct pixel paths of Canvas and
// cairo can draw on it.  The surface owns its pixels.
//
// Creation refuses sizes that are empty, wider or taller than cairo can
// address, or larger than kMaxBytes, and reports a failed allocation the
// same way: the caller gets null and skips what it wanted to draw.
#pragma once

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace nuv::gfx {

class Surface {
public:
    static constexpr int kMaxSide = 32767;
    static constexpr int64_t kMaxBytes = int64_t(512) << 20;

    // A surface of width x height pixels, all 0 (transparent black); null
    // when the size is refused or the memory cannot be had.
    static std::unique_ptr<Surface> create(int width, int height);
    // Wraps pixels a caller keeps alive (premultiplied ARGB32, stride bytes
    // per row) for reading only: copies and PNG output of a presented frame.
    static std::unique_ptr<Surface> wrap(const uint32_t* pixels, int width, int height, int strideBytes);

    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    // Bytes per row.
    int stride() const { return m_stride; }
    size_t byteSize() const { return static_cast<size_t>(m_stride) * m_height; }

    // Direct pixel access.  Canvas keeps cairo and direct writes apart; code
    // that writes pixels outside a Canvas calls markDirty afterwards.
    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(m_pixels + static_cast<size_t>(y) * m_stride); }
    const uint32_t* row(int y) const
    {
        return reinterpret_cast<const uint32_t*>(m_pixels + static_cast<size_t>(y) * m_stride);
    }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }
    const uint32_t* data() const { return reinterpret_cast<const uint32_t*>(m_pixels); }

    cairo_surface_t* cairoSurface() const { return m_cairo; }
    // Finishes pending cairo drawing before the pixels are read directly.
    void flush() const;
    // Tells cairo that the pixels were written directly.
    void markDirty();

    // Copies the pixels of other (same size) into this surface.
    bool copyPixelsFrom(const Surface& other);
    // Writes the surface as a PNG file; false on failure.
    bool writePng(const std::string& path) const;

private:
    Surface(unsigned char* pixels, bool owned, int width, int height, int stride);

    unsigned char* m_pixels = nullptr;
    bool m_ownsPixels = false;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    cairo_surface_t* m_cairo = nullptr;
};

}  // namespace nuv::gfx
