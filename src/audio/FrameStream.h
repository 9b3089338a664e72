// A sequential reader of interleaved 16-bit frames with a known format and
// length: what the peak computation scans.  The file components adapt their
// decoders to it; our own WAVE files are read by WavFrameStream directly.
#pragma once

#include "audio/WavFile.h"

#include <cstdint>
#include <span>
#include <vector>

namespace nuv::audio {

class FrameStream {
public:
    virtual ~FrameStream() = default;
    virtual int channels() const = 0;
    virtual int64_t frames() const = 0;  // Length, in frames
    virtual int32_t frequency() const = 0;
    // Reads up to out.size() / channels() frames; 0 at the end or on an error.
    virtual std::size_t read(std::span<int16_t> out) = 0;
    // Reads up to maxFrames frames into storage of the stream's own: the
    // view is valid until the next read; empty at the end or on an error.
    // Streams that can hand out their samples where they already are
    // override it; this one reads through read().
    virtual std::span<const int16_t> readInPlace(std::size_t maxFrames)
    {
        m_inPlace.resize(maxFrames * static_cast<std::size_t>(channels()));
        return std::span<const int16_t>(m_inPlace).first(read(m_inPlace) * static_cast<std::size_t>(channels()));
    }

private:
    std::vector<int16_t> m_inPlace;
};

class WavFrameStream final : public FrameStream {
public:
    explicit WavFrameStream(WavReader& reader) : m_reader(reader) {}
    int channels() const override { return m_reader.format().channels; }
    int64_t frames() const override { return m_reader.frames(); }
    int32_t frequency() const override { return m_reader.format().sampleRate; }
    std::size_t read(std::span<int16_t> out) override { return m_reader.read(out); }
    std::span<const int16_t> readInPlace(std::size_t maxFrames) override { return m_reader.readInPlace(maxFrames); }

private:
    WavReader& m_reader;
};

}  // namespace nuv::audio
