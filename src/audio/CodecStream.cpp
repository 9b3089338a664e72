/*
 * Turns packets supplied by a subclass into blocks of samples while keeping an exact frame
 * position. startDecoding must succeed first: it decodes one frame to learn rate, format and
 * layout, and that frame stays loaded for the first nextBlock. The position is m_frameStart plus
 * m_consumed, so whatever loads, skips or drops a frame must keep the two in step. A seek decodes
 * forward, moves the source or rewinds it completely.
 */
#include "audio/CodecStream.h"

#include "audio/SampleRates.h"

#include <algorithm>

namespace nuv::audio {
namespace {

constexpr int kMaxChannels = 64;
// Packets in a row the decoder refuses before the track counts as ended.
constexpr int kMaxConsecutiveErrors = 64;

}  // namespace

CodecStream::CodecStream() : m_frame(av_frame_alloc()), m_packet(av_packet_alloc()) {}

CodecStream::~CodecStream()
{
    avcodec_free_context(&m_codec);
    avcodec_parameters_free(&m_parameters);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    av_channel_layout_uninit(&m_layout);
}

bool CodecStream::openCodec()
{
    // Restarts come through here too, so the old context goes first and the new one begins without
    // leftover decoder state.
    avcodec_free_context(&m_codec);
    const AVCodec* decoder = avcodec_find_decoder(m_parameters->codec_id);
    if (!decoder)
        return false;
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec || avcodec_parameters_to_context(m_codec, m_parameters) < 0)
        return false;
    m_codec->thread_count = 1;
    m_codec->pkt_timebase = m_timeBase;
    return avcodec_open2(m_codec, decoder, nullptr) >= 0;
}

bool CodecStream::startDecoding(const AVCodecParameters& parameters)
{
    if (!m_frame || !m_packet)
        return false;
    m_parameters = avcodec_parameters_alloc();
    if (!m_parameters || avcodec_parameters_copy(m_parameters, &parameters) < 0 || !openCodec())
        return false;
    m_frameStart = 0;
    m_consumed = 0;
    if (!decodeFrame())
        return false;
    const int channels = m_frame->ch_layout.nb_channels;
    if (channels < 1 || channels > kMaxChannels || !isSupportedSampleRate(m_frame->sample_rate))
        return false;
    // While m_rate was 0 the shape check in decodeFrame was off; from here on frames must match
    // the values stored now.
    m_rate = m_frame->sample_rate;
    m_firstTimestamp = m_frame->best_effort_timestamp;
    m_format = static_cast<AVSampleFormat>(m_frame->format);
    // An unspecified order carries only a channel count, so the default layout for that count
    // takes its place.
    if (m_frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&m_layout, &m_frame->ch_layout) < 0)
        av_channel_layout_default(&m_layout, channels);
    m_planes.resize(static_cast<size_t>(channels));
    return true;
}

std::string CodecStream::codecName() const
{
    const AVCodecDescriptor* descriptor = m_parameters ? avcodec_descriptor_get(m_parameters->codec_id) : nullptr;
    return descriptor ? (descriptor->long_name ? descriptor->long_name : descriptor->name) : "unknown";
}

bool CodecStream::restartDecoder(int64_t startFrame)
{
    // Unloading the frame keeps the next decodeFrame from adding its samples to the new
    // m_frameStart.
    av_frame_unref(m_frame);
    m_frameStart = startFrame;
    m_consumed = 0;
    m_draining = false;
    return openCodec();
}

bool CodecStream::decodeFrame()
{
    // Steps over the whole old frame: one of 1024 samples starting at 2048 puts the next at 3072.
    if (frameLoaded())
        m_frameStart += m_frame->nb_samples;
    m_consumed = 0;
    av_frame_unref(m_frame);
    if (!m_codec)
        return false;
    int errors = 0;
    while (errors < kMaxConsecutiveErrors) {
        const int received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            if (m_frame->nb_samples <= 0) {
                av_frame_unref(m_frame);
                continue;
            }
            // A track whose shape changes midway ends where it changes.
            if (m_rate != 0 && (m_frame->sample_rate != m_rate || m_frame->format != m_format ||
                                m_frame->ch_layout.nb_channels != m_layout.nb_channels)) {
                av_frame_unref(m_frame);
                break;
            }
            return true;
        }
        if (received == AVERROR_EOF)
            break;
        if (received != AVERROR(EAGAIN)) {
            ++errors;
            continue;
        }
        if (m_draining)
            break;
        if (readPacket(m_packet) == PacketResult::kEnd) {
            // The null packet makes the decoder release the frames it still holds; the flag keeps
            // the loop from asking the source for more.
            m_draining = true;
            avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        const int sent = avcodec_send_packet(m_codec, m_packet);
        av_packet_unref(m_packet);
        // An accepted packet clears the count, so scattered damage does not end the track.
        errors = sent < 0 && sent != AVERROR(EAGAIN) ? errors + 1 : 0;
    }
    // The end: from here on the length is what was actually decoded.
    m_length = m_frameStart;
    m_draining = true;
    return false;
}

bool CodecStream::nextBlock(NativeBlock& block)
{
    if (!frameLoaded() || m_consumed >= m_frame->nb_samples) {
        if (!decodeFrame())
            return false;
    }
    const int bytesPerSample = av_get_bytes_per_sample(m_format);
    const int channels = m_layout.nb_channels;
    // With 100 samples consumed, 16-bit stereo starts 200 bytes into each plane when planar, but
    // 400 bytes into the single plane when interleaved.
    if (av_sample_fmt_is_planar(m_format)) {
        for (int c = 0; c < channels; ++c)
            m_planes[c] = m_frame->extended_data[c] + static_cast<size_t>(m_consumed) * bytesPerSample;
    } else {
        m_planes[0] = m_frame->extended_data[0] + static_cast<size_t>(m_consumed) * bytesPerSample * channels;
    }
    // The pointers lead into m_frame, so a block is valid only until the next frame is decoded or
    // the decoder restarts.
    block.planes = m_planes.data();
    block.frames = m_frame->nb_samples - m_consumed;
    m_consumed = m_frame->nb_samples;
    return true;
}

bool CodecStream::decodeAfterSourceSeek()
{
    if (!restartDecoder(0) || !decodeFrame())
        return false;
    // The restart counted from 0 only provisionally; the timestamp supplies the true index, and
    // without one the caller has to rewind.
    const int64_t index = frameIndexOf(*m_frame);
    if (index < 0)
        return false;
    m_frameStart = index;
    return true;
}

bool CodecStream::skipTo(int64_t frame)
{
    while (true) {
        if (!frameLoaded() || m_consumed >= m_frame->nb_samples) {
            if (!decodeFrame())
                return true;  // the target lies at or past the end: reads give nothing
        }
        if (m_frameStart + m_frame->nb_samples > frame) {
            // With 1024-sample frames from 0, target 2500 passes two frames and stops in the one
            // at 2048 with 452 samples dropped.
            m_consumed = static_cast<int>(std::max<int64_t>(frame - m_frameStart, m_consumed));
            return true;
        }
        m_consumed = m_frame->nb_samples;
    }
}

bool CodecStream::seek(int64_t frame)
{
    if (!m_codec && !m_parameters)
        return false;
    frame = std::max<int64_t>(frame, 0);
    const int64_t here = position();
    if (frame == here)
        return true;
    if (frame > here && frame - here <= forwardDecodeLimit())
        return skipTo(frame);
    // Within the warm-up of the start the first packets (encoder priming)
    // matter, and only a read from the start has them.
    const int64_t from = frame - seekPreroll();
    // A source that lands beyond the target is no use, since skipTo only moves forward; that case
    // falls through to the rewind.
    if (from >= 0 && seekSourceNear(from) && decodeAfterSourceSeek() && m_frameStart <= frame)
        return skipTo(frame);
    // The exact way: from the first frame.
    if (!rewindSource() || !restartDecoder(0))
        return false;
    return skipTo(frame);
}

}  // namespace nuv::audio
