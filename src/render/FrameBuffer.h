// An off-screen frame: ARGB32 pixels (premultiplied, opaque here) of one size,
// rows packed (stride = width * 4).  The control renders into one and hands
// it to the site in a single present call.
#pragma once

#include <nuv/WindowSite.h>

#include "platform/com/ColorArgb.h"

#include <cstdint>
#include <vector>

namespace nuv::render {

// Opaque 0xAARRGGBB from a resolved 0x00BBGGRR colour, and from an OLE_COLOR.
using com::argbFromColorRef;
using com::argbFromOleColor;

class FrameBuffer {
public:
    FrameBuffer() = default;
    FrameBuffer(int width, int height);

    // Reallocates for a new size; pixel contents are unspecified afterwards.
    void resize(int width, int height);
    void fill(uint32_t argb);
    void fillRect(int left, int top, int right, int bottom, uint32_t argb);

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t at(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    const uint32_t* data() const { return m_pixels.data(); }
    FrameView view() const { return {m_pixels.data(), m_width, m_height, m_width * 4}; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

}  // namespace nuv::render
