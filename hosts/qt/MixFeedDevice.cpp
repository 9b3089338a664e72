#include "MixFeedDevice.h"

#include <cstring>

namespace nuv::qt {

qint64 MixFeedDevice::bytesAvailable() const
{
    // Endless until the mix is drained: what the ring lacks is silence.
    return m_feed.drained() ? QIODevice::bytesAvailable() : (qint64(1) << 20) + QIODevice::bytesAvailable();
}

qint64 MixFeedDevice::readData(char* data, qint64 maxSize)
{
    const size_t frames = static_cast<size_t>(maxSize / m_frameBytes);
    if (frames == 0)
        return 0;
    const size_t pulled = m_feed.pull(reinterpret_cast<int16_t*>(data), frames);
    if (pulled == 0 && m_feed.drained())
        return 0;
    std::memset(data + pulled * m_frameBytes, 0, (frames - pulled) * m_frameBytes);
    return static_cast<qint64>(frames) * m_frameBytes;
}

}  // namespace nuv::qt
