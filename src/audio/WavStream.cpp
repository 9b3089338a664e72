/*
 * Feeds 16-bit WAVE samples to code that expects decoded blocks: open checks the format and sizes
 * one buffer, which nextBlock then refills and lends out block by block.
 */
#include "audio/WavStream.h"

namespace nuv::audio {
namespace {

constexpr size_t kBlockFrames = 4096;

}  // namespace

std::unique_ptr<WavStream> WavStream::open(const std::filesystem::path& path)
{
    std::unique_ptr<WavStream> stream(new WavStream);
    if (!stream->m_reader.open(path))
        return nullptr;
    const WavFormat format = stream->m_reader.format();
    if (format.sampleRate <= 0 || format.channels <= 0)
        return nullptr;
    av_channel_layout_default(&stream->m_layout, format.channels);
    stream->m_block.resize(kBlockFrames * static_cast<size_t>(format.channels));
    return stream;
}

WavStream::~WavStream() { av_channel_layout_uninit(&m_layout); }

bool WavStream::nextBlock(NativeBlock& block)
{
    const size_t frames = m_reader.read(m_block);
    if (frames == 0)
        return false;
    // Samples are interleaved, so one plane pointer covers all channels. The block borrows m_block
    // and m_plane, so its data lasts only until the next call.
    m_plane = reinterpret_cast<const uint8_t*>(m_block.data());
    block.planes = &m_plane;
    block.frames = static_cast<int>(frames);
    return true;
}

bool WavStream::seek(int64_t frame)
{
    m_reader.seek(frame);
    return true;
}

}  // namespace nuv::audio
