// Our own 16-bit PCM WAVE files (working copies, peak files) as a decoded
// track, read by WavReader instead of a demuxer.
#pragma once

#include "audio/DecodedStream.h"
#include "audio/WavFile.h"

#include <memory>
#include <vector>

namespace nuv::audio {

class WavStream final : public DecodedStream {
public:
    // Null when the file is not a 16-bit PCM WAVE file.
    static std::unique_ptr<WavStream> open(const std::filesystem::path& path);
    ~WavStream() override;

    std::string formatName() const override { return "WAVE: 16-bit PCM"; }
    int sampleRate() const override { return m_reader.format().sampleRate; }
    const AVChannelLayout& channelLayout() const override { return m_layout; }
    AVSampleFormat sampleFormat() const override { return AV_SAMPLE_FMT_S16; }
    int64_t lengthFrames() const override { return m_reader.frames(); }
    bool nextBlock(NativeBlock& block) override;
    int64_t position() const override { return m_reader.position(); }
    bool seek(int64_t frame) override;

private:
    WavStream() = default;

    WavReader m_reader;
    AVChannelLayout m_layout{};
    std::vector<int16_t> m_block;
    const uint8_t* m_plane = nullptr;
};

}  // namespace nuv::audio
