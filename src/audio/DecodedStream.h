// A decoded sound track at its own rate, channel count and sample format:
// the common face of the demuxed files, the headerless inputs and our own
// WAV files, consumed by SampleConverter.
#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <cstdint>
#include <string>

namespace nuv::audio {

// A run of decoded frames, valid until the next call on its stream.
// planes has one entry per channel for planar formats, else one.
struct NativeBlock {
    const uint8_t* const* planes = nullptr;
    int frames = 0;
};

class DecodedStream {
public:
    virtual ~DecodedStream() = default;

    // What decodes the track, as "container: codec".
    virtual std::string formatName() const = 0;
    virtual int sampleRate() const = 0;
    virtual const AVChannelLayout& channelLayout() const = 0;
    int channels() const { return channelLayout().nb_channels; }
    virtual AVSampleFormat sampleFormat() const = 0;
    // Frames of the whole track; an estimate until the end has been reached
    // once for containers that only estimate their length.
    virtual int64_t lengthFrames() const = 0;

    // The next frames in order; false at the end of the track or on an error
    // that ends it (a corrupt packet is skipped, not an end).
    virtual bool nextBlock(NativeBlock& block) = 0;
    // Frame index the next block starts at.
    virtual int64_t position() const = 0;
    // Positions the next block exactly at frame (clamped to 0); false when
    // the track cannot be read from there.
    virtual bool seek(int64_t frame) = 0;
};

}  // namespace nuv::audio
