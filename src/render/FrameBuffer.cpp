/*
 * Holds a frame as one packed pixel array and fills it whole or by rectangle, cutting each
 * rectangle to the frame.
 */
#include "render/FrameBuffer.h"

#include <algorithm>

namespace nuv::render {

FrameBuffer::FrameBuffer(int width, int height) { resize(width, height); }

void FrameBuffer::resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // The cast comes first so that the product is computed in size_t, not int.
    m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0);
}

void FrameBuffer::fill(uint32_t argb) { std::fill(m_pixels.begin(), m_pixels.end(), argb); }

void FrameBuffer::fillRect(int left, int top, int right, int bottom, uint32_t argb)
{
    // Clamping keeps the writes inside m_pixels. A rectangle with its edges reversed draws
    // nothing: the row loop does not run, or the count becomes 0.
    left = std::clamp(left, 0, m_width);
    right = std::clamp(right, 0, m_width);
    top = std::clamp(top, 0, m_height);
    bottom = std::clamp(bottom, 0, m_height);
    for (int y = top; y < bottom; ++y)
        std::fill_n(m_pixels.begin() + static_cast<ptrdiff_t>(y) * m_width + left, std::max(right - left, 0), argb);
}

}  // namespace nuv::render
