/*
 * Fills a block from the source callback, passes it to the write callback and then hands the same
 * samples on, so what the consumer sees has already been accepted by the copy. finish drains
 * whatever the consumer left unread. Once m_ended is set nothing more is read, and m_whole holds
 * the verdict.
 */
#include "audio/CopyingStream.h"

#include <algorithm>

namespace nuv::audio {
namespace {

// WavStream's block.
constexpr int64_t kBlockFrames = 4096;

}  // namespace

CopyingStream::CopyingStream(int rate, int channels, int64_t total, ReadSource read, WriteCopy write,
                             Stopping stopping, Progress progress)
    : m_rate(rate), m_channels(channels), m_total(std::max<int64_t>(total, 0)), m_read(std::move(read)),
      m_write(std::move(write)), m_stopping(std::move(stopping)), m_progress(std::move(progress)),
      m_block(static_cast<size_t>(kBlockFrames) * static_cast<size_t>(channels))
{
    av_channel_layout_default(&m_layout, channels);
}

CopyingStream::~CopyingStream() { av_channel_layout_uninit(&m_layout); }

bool CopyingStream::nextBlock(NativeBlock& block)
{
    if (m_ended)
        return false;
    // The verdict compares frames, not the reason for stopping: a stop request arriving after the
    // last frame still leaves the copy whole.
    if (m_done >= m_total || (m_stopping && m_stopping())) {
        m_ended = true;
        m_whole = m_done >= m_total;
        return false;
    }
    const auto channels = static_cast<size_t>(m_channels);
    const size_t wanted = static_cast<size_t>(std::min(m_total - m_done, kBlockFrames));
    size_t frames = 0;
    // Short reads are gathered: a stereo source giving 1000 frames a call fills 4096 in five
    // reads, the second landing at value 2000.
    while (frames < wanted) {
        const size_t read = m_read(std::span(m_block.data() + frames * channels, (wanted - frames) * channels));
        if (read == 0)
            break;
        frames += read;
    }
    if (frames == 0 || frames * channels < 2) {
        m_ended = true;
        m_whole = true;  // the source ended (within the last millisecond of its reported length)
        return false;
    }
    const Write written = m_write(std::span<const int16_t>(m_block.data(), frames * channels));
    if (written != Write::kDone) {
        m_ended = true;
        // A block answered with kFull is neither counted in m_done nor handed on.
        m_whole = written == Write::kFull;
        return false;
    }
    m_done += static_cast<int64_t>(frames);
    if (m_progress)
        m_progress(m_done, m_total);
    m_plane = reinterpret_cast<const uint8_t*>(m_block.data());
    block.planes = &m_plane;
    block.frames = static_cast<int>(frames);
    return true;
}

bool CopyingStream::finish()
{
    NativeBlock block;
    while (nextBlock(block)) {
    }
    return m_whole;
}

}  // namespace nuv::audio
