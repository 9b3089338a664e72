// The conversion's copy seen as a decoded stream: every block it hands out
// was read from the source and written to the working copy first, so the
// peak scan, reading the working copy's frames through a SampleConverter as
// the load would, runs while the copy is written instead of reading the
// file back afterwards.  Blocks are of the size a WavStream reads, so the
// converter is fed exactly as from the finished file.
#pragma once

#include "audio/DecodedStream.h"

#include <functional>
#include <span>
#include <vector>

namespace nuv::audio {

class CopyingStream final : public DecodedStream {
public:
    enum class Write { kDone, kFull, kFailed };  // kFull: the format's size limit ends the copy whole
    using ReadSource = std::function<size_t(std::span<int16_t> out)>;  // frames; 0 at the end
    using WriteCopy = std::function<Write(std::span<const int16_t> values)>;
    using Stopping = std::function<bool()>;
    using Progress = std::function<void(int64_t done, int64_t total)>;

    CopyingStream(int rate, int channels, int64_t total, ReadSource read, WriteCopy write, Stopping stopping,
                  Progress progress);
    ~CopyingStream() override;
    CopyingStream(const CopyingStream&) = delete;
    CopyingStream& operator=(const CopyingStream&) = delete;

    std::string formatName() const override { return "working copy"; }
    int sampleRate() const override { return m_rate; }
    const AVChannelLayout& channelLayout() const override { return m_layout; }
    AVSampleFormat sampleFormat() const override { return AV_SAMPLE_FMT_S16; }
    int64_t lengthFrames() const override { return m_total; }
    bool nextBlock(NativeBlock& block) override;
    int64_t position() const override { return m_done; }
    // The copy only goes forward: a seek to where it is (the converter's
    // first) succeeds, any other fails.
    bool seek(int64_t frame) override { return frame == m_done; }

    // Copies what the scan did not ask for; true when the copy is whole.
    bool finish();
    // Frames written to the copy.
    int64_t framesWritten() const { return m_done; }

private:
    const int m_rate;
    const int m_channels;
    const int64_t m_total;
    ReadSource m_read;
    WriteCopy m_write;
    Stopping m_stopping;
    Progress m_progress;
    AVChannelLayout m_layout{};
    std::vector<int16_t> m_block;
    const uint8_t* m_plane = nullptr;
    int64_t m_done = 0;
    bool m_ended = false;
    bool m_whole = false;
};

}  // namespace nuv::audio
