// The decoding half shared by the demuxed and the headerless streams: a
// codec context fed packets by the subclass, the current decoded frame, and
// sample-exact positioning (decode from a point at or before the target and
// drop what lies before it).
#pragma once

#include "audio/DecodedStream.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <vector>

namespace nuv::audio {

class CodecStream : public DecodedStream {
public:
    ~CodecStream() override;
    CodecStream(const CodecStream&) = delete;
    CodecStream& operator=(const CodecStream&) = delete;

    int sampleRate() const override { return m_rate; }
    const AVChannelLayout& channelLayout() const override { return m_layout; }
    AVSampleFormat sampleFormat() const override { return m_format; }
    int64_t lengthFrames() const override { return m_length; }
    // The codec's long name.
    std::string codecName() const;

    bool nextBlock(NativeBlock& block) override;
    int64_t position() const override { return m_frameStart + m_consumed; }
    bool seek(int64_t frame) override;

protected:
    CodecStream();

    // Opens the decoder on these parameters and decodes the first frame:
    // false when there is no decoder or no frame can be decoded at all.
    bool startDecoding(const AVCodecParameters& parameters);

    enum class PacketResult { kPacket, kEnd };
    // The next packet of the track into packet (unreferenced by the caller after use).
    virtual PacketResult readPacket(AVPacket* packet) = 0;
    // Back to the first frame with fresh decoder state.
    virtual bool rewindSource() = 0;
    // Moves the source to a point at or before frame from which decoding is
    // valid; false when the source cannot do that reliably.
    virtual bool seekSourceNear(int64_t frame) { return false; }
    // Frame index of a decoded frame's timestamp, or -1 when it has none.
    virtual int64_t frameIndexOf(const AVFrame& frame) const { return -1; }
    // Frames to decode before the target after a seek (codec warm-up).
    virtual int64_t seekPreroll() const { return 0; }
    // How far ahead a forward seek decodes through instead of seeking the source.
    virtual int64_t forwardDecodeLimit() const { return INT64_MAX; }

    void setLength(int64_t frames) { m_length = frames; }
    // The timestamp of the first frame decoded by startDecoding (AV_NOPTS_VALUE when none).
    int64_t firstTimestamp() const { return m_firstTimestamp; }
    // The time base of the packets' timestamps, set before startDecoding.
    void setPacketTimeBase(AVRational timeBase) { m_timeBase = timeBase; }
private:
    bool openCodec();
    // Fresh decoder state after the source moved; the next frame starts at startFrame.
    bool restartDecoder(int64_t startFrame);
    // Decodes the frame after a source seek and takes its timestamp as its
    // position; false when it has none.
    bool decodeAfterSourceSeek();
    bool decodeFrame();  // into m_frame; false at the end
    bool frameLoaded() const { return m_frame && m_frame->nb_samples > 0; }
    bool skipTo(int64_t frame);

    AVCodecContext* m_codec = nullptr;
    AVCodecParameters* m_parameters = nullptr;  // kept for restarts
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    AVChannelLayout m_layout{};
    AVSampleFormat m_format = AV_SAMPLE_FMT_NONE;
    int m_rate = 0;
    int64_t m_firstTimestamp = AV_NOPTS_VALUE;
    AVRational m_timeBase{0, 1};
    std::vector<const uint8_t*> m_planes;
    int64_t m_length = 0;
    int64_t m_frameStart = 0;  // index of m_frame's first sample
    int m_consumed = 0;        // samples of m_frame handed out (or dropped)
    bool m_draining = false;
};

}  // namespace nuv::audio
