// The sound track of a container file (or of bytes in memory), demuxed and
// decoded by libavformat and libavcodec.
#pragma once

#include "audio/CodecHeaderFields.h"
#include "audio/CodecStream.h"
#include "audio/DecodedLengthCache.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

struct AVFormatContext;
struct AVIOContext;

namespace nuv::audio {

class DemuxedStream final : public CodecStream {
public:
    // The best sound track of the file, or null when there is none that decodes.
    static std::unique_ptr<DemuxedStream> openFile(const std::string& path);
    // The same over bytes that outlive the stream.
    static std::unique_ptr<DemuxedStream> openMemory(std::span<const uint8_t> bytes);
    ~DemuxedStream() override;
    // True when the file is a container with a video stream (sound or not).
    static bool fileHasVideo(const std::string& path);

    // What the container's header alone says of its best sound track, read
    // without decoding: for a probe on the UI thread.  frames is the header's
    // length (for a lossy codec an estimate, unless the file's decoded length
    // is already known), -1 when the header gives none.  Nothing when the
    // file is no container with a sound track that a decoder reads.
    struct HeaderFacts {
        int sampleRate = 0;
        int channels = 0;
        int64_t frames = -1;
        bool estimated = false;  // a lossy length the decoded one will replace
        bool hasVideo = false;
    };
    static std::optional<HeaderFacts> readHeader(const std::string& path);

    std::string formatName() const override;
    // True when the container also holds a video stream.
    bool hasVideo() const { return m_hasVideo; }

    class ByteReader;

protected:
    PacketResult readPacket(AVPacket* packet) override;
    bool rewindSource() override;
    bool seekSourceNear(int64_t frame) override;
    int64_t frameIndexOf(const AVFrame& frame) const override;
    int64_t seekPreroll() const override { return m_preroll; }
    int64_t forwardDecodeLimit() const override;

private:
    DemuxedStream() = default;
    class FileReader;
    class MemoryReader;
    // With findStreamInfo false only the header is read (readHeader).
    bool openInput(bool findStreamInfo = true);
    void closeInput();
    bool open();
    int64_t estimatedLength() const;
    // The length the header gives at rate, limited for plain PCM by the bytes
    // the file holds; -1 when it gives none.
    int64_t headerLength(int rate, int channels) const;
    // The rate and channels an MPEG audio track's first frame header gives.
    std::optional<CodecHeaderFields> firstPacketFields();

    std::string m_containerName;
    std::string m_path;  // also names the input for the format probe
    std::optional<FileIdentity> m_identity;  // of an opened file, for its decoded length
    std::unique_ptr<ByteReader> m_reader;
    AVFormatContext* m_format = nullptr;
    AVIOContext* m_io = nullptr;
    int m_streamIndex = -1;
    bool m_timestampSeeking = false;
    bool m_hasVideo = false;
    int64_t m_preroll = 0;
};

}  // namespace nuv::audio
