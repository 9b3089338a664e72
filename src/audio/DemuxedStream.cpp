/*
 * Feeds a file or a span of memory to libavformat through a ByteReader and gives the base
 * CodecStream the packets of one sound track. openInput builds the whole demuxing state and can be
 * repeated, which is how the track is rewound; open adds the decoder and settles the length, by a
 * full decode where the header is not exact. readHeader and fileHasVideo stop after openInput and
 * start no decoder. The I/O context holds a raw pointer to m_reader, so the reader has to outlive
 * it.
 */
#include "audio/DemuxedStream.h"

#include "audio/CodecHeaderFields.h"
#include "audio/DecodedLengthCache.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include "audio/DemuxerConfinement.h"

#include "platform/com/OpenRegularFile.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::audio {

// The bytes under the demuxer.  The library reads its inputs itself, so no
// protocol prefix in a path ("http:", "concat:", "pipe:", "subfile,") is ever
// acted on, and the demuxer is confined to the one file (DemuxerConfinement).
class DemuxedStream::ByteReader {
public:
    virtual ~ByteReader() = default;
    virtual int read(uint8_t* buffer, int size) = 0;
    virtual int64_t seek(int64_t offset, int whence) = 0;  // whence may be AVSEEK_SIZE
};

// Owns the descriptor from construction on and closes it when destroyed.
class DemuxedStream::FileReader final : public ByteReader {
public:
    explicit FileReader(int fd) : m_fd(fd) {}
    ~FileReader() override { ::close(m_fd); }
    // A regular file opened without waiting, or null.
    static std::unique_ptr<FileReader> open(const std::string& path)
    {
        const int fd = nuv::com::openRegularFile(path);
        return fd < 0 ? nullptr : std::make_unique<FileReader>(fd);
    }
    int descriptor() const { return m_fd; }
    int read(uint8_t* buffer, int size) override
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, static_cast<size_t>(size));
            if (got > 0)
                return static_cast<int>(got);
            // The library expects AVERROR_EOF at the end, not a count of 0; a read interrupted by
            // a signal is simply tried again.
            if (got == 0)
                return AVERROR_EOF;
            if (errno != EINTR)
                return AVERROR(errno);
        }
    }
    int64_t seek(int64_t offset, int whence) override
    {
        // A size query, answered without moving the read position.
        if (whence == AVSEEK_SIZE) {
            struct stat info {};
            return ::fstat(m_fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
        }
        // AVSEEK_FORCE is a library flag that lseek does not know, so it is masked off before
        // whence is passed on.
        const off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? -1 : static_cast<int64_t>(at);
    }

private:
    int m_fd;
};

// Borrows the bytes without copying them.
class DemuxedStream::MemoryReader final : public ByteReader {
public:
    explicit MemoryReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    int read(uint8_t* buffer, int size) override
    {
        // Cannot wrap below zero, because seek refuses targets past the end and read advances by
        // no more than what is left.
        const size_t left = m_bytes.size() - m_offset;
        const size_t count = std::min(left, static_cast<size_t>(size));
        if (count == 0)
            return AVERROR_EOF;
        std::memcpy(buffer, m_bytes.data() + m_offset, count);
        m_offset += count;
        return static_cast<int>(count);
    }
    int64_t seek(int64_t offset, int whence) override
    {
        const int64_t size = static_cast<int64_t>(m_bytes.size());
        int64_t target = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return size;
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = static_cast<int64_t>(m_offset) + offset; break;
        case SEEK_END: target = size + offset; break;
        default: return -1;
        }
        if (target < 0 || target > size)
            return -1;
        m_offset = static_cast<size_t>(target);
        return target;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_offset = 0;
};

namespace {

constexpr int kIoBufferSize = 64 * 1024;

int readBytes(void* opaque, uint8_t* buffer, int size)
{
    // The opaque pointer must have been stored as a ByteReader pointer, not as a derived one, for
    // this cast to be valid; openInput passes m_reader.get(), which is.
    return static_cast<DemuxedStream::ByteReader*>(opaque)->read(buffer, size);
}

int64_t seekBytes(void* opaque, int64_t offset, int whence)
{
    return static_cast<DemuxedStream::ByteReader*>(opaque)->seek(offset, whence);
}

// Demuxers whose timestamps after a seek name the decoded samples exactly.
// Others (MPEG audio, Ogg among them) are positioned by decoding from the start.
bool seeksByTimestamp(std::string_view demuxer)
{
    // The whole demuxer name is compared, so the comma-joined entries are single names. A name
    // that does not match exactly just falls back to positioning by decoding.
    for (std::string_view name : {"wav", "w64", "flac", "aiff", "au", "caf", "mov,mp4,m4a,3gp,3g2,mj2",
                                  "matroska,webm"})
        if (demuxer == name)
            return true;
    return false;
}

}  // namespace

std::unique_ptr<DemuxedStream> DemuxedStream::openFile(const std::string& path)
{
    std::unique_ptr<FileReader> reader = FileReader::open(path);
    if (!reader)
        return nullptr;
    std::unique_ptr<DemuxedStream> stream(new DemuxedStream);
    stream->m_path = path;
    // Taken from the open descriptor rather than the path, so the identity belongs to the very
    // file being read even if the path is replaced meanwhile.
    stream->m_identity = identityOf(reader->descriptor());
    stream->m_reader = std::move(reader);
    if (!stream->open())
        return nullptr;
    return stream;
}

std::unique_ptr<DemuxedStream> DemuxedStream::openMemory(std::span<const uint8_t> bytes)
{
    std::unique_ptr<DemuxedStream> stream(new DemuxedStream);
    // No identity is set here, so a length counted by decoding is not remembered for memory input.
    stream->m_reader = std::make_unique<MemoryReader>(bytes);
    if (!stream->open())
        return nullptr;
    return stream;
}

// The body runs before the members are destroyed, so the contexts are gone before m_reader is.
DemuxedStream::~DemuxedStream() { closeInput(); }

bool DemuxedStream::fileHasVideo(const std::string& path)
{
    std::unique_ptr<FileReader> reader = FileReader::open(path);
    if (!reader)
        return false;
    DemuxedStream stream;
    stream.m_path = path;
    stream.m_reader = std::move(reader);
    // The result is ignored on purpose: openInput returns false for a video without sound, but by
    // then it has set m_hasVideo. If it fails earlier, the flag keeps its initial false.
    stream.openInput();
    return stream.m_hasVideo;
}

void DemuxedStream::closeInput()
{
    // The demuxer goes first, since it may still use the I/O context, which a custom-I/O close
    // leaves to us. The buffer is freed through m_io because the library may have replaced the one
    // first allocated. The pointers end up null, so a second call does nothing.
    avformat_close_input(&m_format);
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

std::optional<DemuxedStream::HeaderFacts> DemuxedStream::readHeader(const std::string& path)
{
    std::unique_ptr<FileReader> reader = FileReader::open(path);
    if (!reader)
        return std::nullopt;
    DemuxedStream stream;
    stream.m_path = path;
    stream.m_identity = identityOf(reader->descriptor());
    stream.m_reader = std::move(reader);
    // Skipping the stream info keeps this quick, at the price that rate or channels may still be 0
    // below.
    if (!stream.openInput(false))
        return std::nullopt;
    AVCodecParameters& codec = *stream.m_format->streams[stream.m_streamIndex]->codecpar;
    HeaderFacts facts;
    facts.sampleRate = codec.sample_rate;
    facts.channels = codec.ch_layout.nb_channels;
    if (facts.sampleRate <= 0 || facts.channels <= 0) {
        // Headers that leave the format to the codec: its own header bytes.
        std::optional<CodecHeaderFields> fields;
        if (codec.codec_id == AV_CODEC_ID_FLAC)
            fields = flacStreamInfoFields({codec.extradata, static_cast<std::size_t>(std::max(codec.extradata_size, 0))});
        else if (isMpegAudio(codec.codec_id))
            fields = stream.firstPacketFields();
        if (!fields)
            return std::nullopt;
        facts.sampleRate = fields->sampleRate;
        facts.channels = fields->channels;
    }
    // Checks that a decoder exists without opening it.
    if (!avcodec_find_decoder(codec.codec_id))
        return std::nullopt;
    facts.hasVideo = stream.m_hasVideo;
    facts.frames = stream.headerLength(facts.sampleRate, facts.channels);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.codec_id);
    // A nonzero bit count per sample marks codecs with a fixed sample size, such as plain PCM,
    // where duration converts exactly to frames.
    const bool exact = (descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS)) ||
                       av_get_bits_per_sample(codec.codec_id) > 0;
    facts.estimated = !exact && !facts.hasVideo;
    // A count left by an earlier full decode of the same file replaces the estimate.
    if (facts.estimated && stream.m_identity)
        if (const std::optional<int64_t> known = knownDecodedLength(*stream.m_identity)) {
            facts.frames = *known;
            facts.estimated = false;
        }
    return facts;
}

std::optional<CodecHeaderFields> DemuxedStream::firstPacketFields()
{
    AVPacket* packet = av_packet_alloc();
    if (!packet)
        return std::nullopt;
    std::optional<CodecHeaderFields> fields;
    // This consumes the packet from the demuxer, which does no harm in readHeader, where the
    // stream is temporary and nothing is decoded afterwards.
    if (readPacket(packet) == PacketResult::kPacket)
        fields = mpegAudioFrameFields({packet->data, static_cast<std::size_t>(std::max(packet->size, 0))});
    av_packet_free(&packet);
    return fields;
}

bool DemuxedStream::openInput(bool findStreamInfo)
{
    // Also runs on a rewind, so the previous contexts are released and the reader, left wherever
    // demuxing stopped, returns to byte 0.
    closeInput();
    if (m_reader->seek(0, SEEK_SET) < 0)
        return false;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return false;
    m_io = avio_alloc_context(buffer, kIoBufferSize, 0, m_reader.get(), &readBytes, nullptr, &seekBytes);
    if (!m_io) {
        // Until the I/O context exists the buffer is still ours to free; afterwards closeInput
        // takes care of it. The later failures return without cleanup for the same reason.
        av_free(buffer);
        return false;
    }
    m_format = avformat_alloc_context();
    if (!m_format)
        return false;
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Has to come before avformat_open_input, which probes the format and may already try to open
    // other things.
    if (!confineDemuxer(*m_format))
        return false;
    // The path is only a name here: it helps the probe by its extension.
    if (avformat_open_input(&m_format, m_path.c_str(), nullptr, nullptr) < 0)
        return false;  // m_format has been freed
    if (findStreamInfo && avformat_find_stream_info(m_format, nullptr) < 0)
        return false;
    m_streamIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Without the stream info a track whose format its codec holds is not
    // "best" yet: the first sound track then.
    for (unsigned i = 0; !findStreamInfo && m_streamIndex < 0 && i < m_format->nb_streams; ++i)
        if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            m_streamIndex = static_cast<int>(i);
    m_hasVideo = false;
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        AVStream* stream = m_format->streams[i];
        // Cover art is stored as a video stream with the attached-picture disposition, so a song
        // with a cover does not count as a video.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            m_hasVideo = true;
        // Lets the demuxer drop packets of the other streams early; readPacket still checks the
        // index.
        if (static_cast<int>(i) != m_streamIndex)
            stream->discard = AVDISCARD_ALL;
    }
    return m_streamIndex >= 0;
}

bool DemuxedStream::open()
{
    if (!openInput())
        return false;
    AVStream* stream = m_format->streams[m_streamIndex];
    m_containerName = m_format->iformat->long_name ? m_format->iformat->long_name : m_format->iformat->name;
    setPacketTimeBase(stream->time_base);
    if (!startDecoding(*stream->codecpar))
        return false;
    // Seeking by time needs both a first timestamp to count from and a container whose timestamps
    // can be trusted to the sample.
    m_timestampSeeking = firstTimestamp() != AV_NOPTS_VALUE && seeksByTimestamp(m_format->iformat->name);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(stream->codecpar->codec_id);
    const bool lossless = descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS);
    // A fifth of a second for lossy codecs, 9600 frames at 48000 Hz, whose output depends on the
    // packets before; lossless ones need none.
    m_preroll = lossless ? 0 : sampleRate() / 5;
    const int64_t length = estimatedLength();
    // The header's length is exact for plain PCM and lossless codecs.  A
    // lossy one counts the encoder's priming and padding, which decoding
    // drops; so does a container that only estimates.  Those are counted by
    // decoding, once per file.  The sound of a video keeps the estimate:
    // counting would read the whole video.
    const bool exact = lossless || av_get_bits_per_sample(stream->codecpar->codec_id) > 0;
    if (length >= 0 && (exact || m_hasVideo)) {
        setLength(length);
        return true;
    }
    if (m_identity) {
        if (const std::optional<int64_t> known = knownDecodedLength(*m_identity)) {
            setLength(*known);
            return true;
        }
    }
    NativeBlock block;
    // Decoding to the end turns lengthFrames into the counted length, which is then remembered for
    // the next open of this file.
    while (nextBlock(block)) {
    }
    if (m_identity)
        rememberDecodedLength(*m_identity, lengthFrames());
    // The count left the track at its end, so it must return to the start; if that fails, the open
    // fails too.
    return seek(0);
}

int64_t DemuxedStream::estimatedLength() const { return headerLength(sampleRate(), channels()); }

int64_t DemuxedStream::headerLength(int rate, int channels) const
{
    const AVStream* stream = m_format->streams[m_streamIndex];
    int64_t length = -1;
    // The stream's own duration is preferred to the container's. With a time base of 1/90000, a
    // duration of 180000 at 48000 Hz gives 96000 frames.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        length = av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
    else if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        length = av_rescale(m_format->duration, rate, AV_TIME_BASE);
    // Plain PCM cannot hold more frames than the file has bytes for (a
    // header may claim more).
    const int bits = av_get_bits_per_sample(stream->codecpar->codec_id);
    const int64_t size = avio_size(m_format->pb);
    if (bits > 0 && size > 0) {
        // The size includes the header, so this is an upper bound: 176444 bytes of 16-bit stereo
        // give 44111 frames, a little above the 44100 that fit after a 44-byte header. It also
        // serves as the length when no duration is given.
        const int64_t most = size * 8 / (static_cast<int64_t>(bits) * channels);
        length = length < 0 ? most : std::min(length, most);
    }
    return length;
}

std::string DemuxedStream::formatName() const { return m_containerName + ": " + codecName(); }

CodecStream::PacketResult DemuxedStream::readPacket(AVPacket* packet)
{
    // A read error ends the track just as the end of the file does. Packets of other streams are
    // unreferenced before the next read, or their data would leak.
    while (m_format && av_read_frame(m_format, packet) >= 0) {
        if (packet->stream_index == m_streamIndex)
            return PacketResult::kPacket;
        av_packet_unref(packet);
    }
    return PacketResult::kEnd;
}

// Reopens the input from byte 0 instead of seeking, so it also works for containers that cannot
// seek; the stream index is chosen anew.
bool DemuxedStream::rewindSource() { return openInput(); }

bool DemuxedStream::seekSourceNear(int64_t frame)
{
    if (!m_timestampSeeking || !m_format)
        return false;
    const AVStream* stream = m_format->streams[m_streamIndex];
    // Frame 0 maps to the first timestamp, which need not be 0. With a first timestamp of 20 and a
    // base of 1/1000, frame 24000 at 48000 Hz becomes 520.
    const int64_t timestamp = firstTimestamp() + av_rescale_q(frame, AVRational{1, sampleRate()}, stream->time_base);
    // The backward flag asks for a point at or before the target, from which decoding forward can
    // still reach it.
    return av_seek_frame(m_format, m_streamIndex, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
}

int64_t DemuxedStream::frameIndexOf(const AVFrame& frame) const
{
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE)
        return -1;
    const AVStream* stream = m_format->streams[m_streamIndex];
    // The inverse of the mapping in seekSourceNear: both subtract or add the same first timestamp,
    // and must stay in step for a seek to land on the right frame.
    return av_rescale_q(frame.best_effort_timestamp - firstTimestamp(), stream->time_base, AVRational{1, sampleRate()});
}

int64_t DemuxedStream::forwardDecodeLimit() const
{
    // Two seconds where timestamps can be used, 88200 frames at 44100 Hz; otherwise no limit,
    // since decoding forward is then the way to reach a later frame.
    return m_timestampSeeking ? static_cast<int64_t>(sampleRate()) * 2 : INT64_MAX;
}

}  // namespace nuv::audio
