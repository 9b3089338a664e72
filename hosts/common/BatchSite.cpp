/*
 * Copies presented pixels into storage the site owns and logs message boxes under a lock, so a
 * tool can read both later.
 */
#include "BatchSite.h"

#include <cstdio>
#include <cstring>

namespace nuv::hosts {

BatchSite::BatchSite(SIZE clientSize) : m_clientSize(clientSize) {}

void BatchSite::present(const FrameView& frame)
{
    ++m_presentCount;
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 ||
        frame.stride < frame.width * static_cast<int>(sizeof(uint32_t))) {
        // A rejected frame still counts as presented, but empties the copy so that no older
        // picture lingers.
        m_lastFrame = {};
        return;
    }
    m_lastFrame.width = frame.width;
    m_lastFrame.height = frame.height;
    m_lastFrame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    const auto* source = reinterpret_cast<const unsigned char*>(frame.pixels);
    // Stride is in bytes and may include padding: with width 3 and stride 16, each row copies 12
    // bytes and skips 4.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(&m_lastFrame.pixels[static_cast<size_t>(y) * frame.width],
                    source + static_cast<size_t>(y) * frame.stride, static_cast<size_t>(frame.width) * 4);
}

int BatchSite::messageBox(const std::string& text, const std::string& caption, UINT)
{
    std::fprintf(stderr, "nuvtimeline: %s: %s\n", caption.c_str(), text.c_str());
    std::lock_guard lock(m_messagesMutex);
    m_messages.push_back({caption, text});
    return kMessageBoxOk;  // the only button a tool can press
}

std::vector<BatchSite::Message> BatchSite::messages() const
{
    // The copy is made under the lock because another thread may append meanwhile.
    std::lock_guard lock(m_messagesMutex);
    return m_messages;
}

}  // namespace nuv::hosts
