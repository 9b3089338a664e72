/*
 * Reads a file without a header as raw packets for the decoder that CodecStream runs. Opening
 * measures the file, describes the codec from the given format and derives the length from the
 * byte count. A positive blockAlign marks PCM, whose packets carry frame numbers and which can be
 * sought by byte offset; otherwise packets go out untimed and seeking is refused. m_nextFrame must
 * move with the file position, so reading, rewinding and seeking each update it.
 */
#include "audio/HeaderlessStream.h"

#include "platform/com/OpenRegularFile.h"

#include <unistd.h>

namespace nuv::audio {
namespace {

constexpr int kPacketBytes = 4096;

}  // namespace

std::unique_ptr<HeaderlessStream> HeaderlessStream::open(const std::string& path, const HeaderlessFormat& format)
{
    std::unique_ptr<HeaderlessStream> stream(new HeaderlessStream);
    stream->m_format = format;
    const int fd = nuv::com::openRegularFile(path);
    if (fd < 0)
        return nullptr;
    stream->m_file = ::fdopen(fd, "rb");
    // When fdopen fails it has not taken over the descriptor, which must be closed here; after
    // success the destructor's fclose closes it.
    if (!stream->m_file)
        ::close(fd);
    if (!stream->m_file || fseeko(stream->m_file, 0, SEEK_END) != 0)
        return nullptr;
    const int64_t size = ftello(stream->m_file);
    if (size <= 0 || fseeko(stream->m_file, 0, SEEK_SET) != 0)
        return nullptr;

    AVCodecParameters* parameters = avcodec_parameters_alloc();
    if (!parameters)
        return nullptr;
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    parameters->codec_id = format.codec;
    parameters->sample_rate = format.sampleRate;
    av_channel_layout_default(&parameters->ch_layout, format.channels);
    parameters->bits_per_coded_sample = format.bitsPerSample;
    parameters->block_align = format.blockAlign;
    // One tick is one frame, so readPacket can use m_nextFrame directly as a timestamp.
    stream->setPacketTimeBase(AVRational{1, format.sampleRate});
    const bool started = stream->startDecoding(*parameters);
    avcodec_parameters_free(&parameters);
    if (!started)
        return nullptr;
    const int64_t bits = format.blockAlign > 0 ? int64_t{8} * format.blockAlign : format.bitsPerSample;
    // With blockAlign 4, 1000 bytes give 8000 / 32 = 250 frames; with 4-bit codes they give 2000
    // samples.
    stream->setLength(size * 8 / bits);
    return stream;
}

HeaderlessStream::~HeaderlessStream()
{
    if (m_file)
        std::fclose(m_file);
}

CodecStream::PacketResult HeaderlessStream::readPacket(AVPacket* packet)
{
    // PCM packets hold whole frames, so each one's timestamp is exact.
    const int bytes = m_format.blockAlign > 0 ? kPacketBytes / m_format.blockAlign * m_format.blockAlign : kPacketBytes;
    if (bytes <= 0 || av_new_packet(packet, bytes) < 0)
        return PacketResult::kEnd;
    const size_t got = std::fread(packet->data, 1, static_cast<size_t>(bytes), m_file);
    // A short read at the end may stop inside a frame; the division drops that remainder. With
    // blockAlign 4, 10 bytes read become 8.
    if (m_format.blockAlign > 0)
        packet->size = static_cast<int>(got / m_format.blockAlign * m_format.blockAlign);
    else
        packet->size = static_cast<int>(got);
    if (packet->size <= 0) {
        // The buffer was already allocated, so it is released before reporting the end.
        av_packet_unref(packet);
        return PacketResult::kEnd;
    }
    if (m_format.blockAlign > 0) {
        packet->pts = packet->dts = m_nextFrame;
        m_nextFrame += packet->size / m_format.blockAlign;
    }
    return PacketResult::kPacket;
}

bool HeaderlessStream::rewindSource()
{
    m_nextFrame = 0;
    return fseeko(m_file, 0, SEEK_SET) == 0;
}

// PCM is positioned by its byte offset; the ADPCM codes carry state from
// the first sample on and are decoded from the start.
bool HeaderlessStream::seekSourceNear(int64_t frame)
{
    if (m_format.blockAlign <= 0)
        return false;
    if (fseeko(m_file, static_cast<off_t>(frame * m_format.blockAlign), SEEK_SET) != 0)
        return false;
    m_nextFrame = frame;
    return true;
}

int64_t HeaderlessStream::frameIndexOf(const AVFrame& frame) const
{
    // Without packet timestamps there is no position to report, hence -1 for ADPCM.
    return m_format.blockAlign > 0 ? frame.best_effort_timestamp : -1;
}

}  // namespace nuv::audio
