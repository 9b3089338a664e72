// The sample rate and channel count of a sound track whose container header
// leaves them to the codec (FLAC keeps them in its STREAMINFO block, MPEG
// audio in every frame header), read from those bytes without a decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace nuv::audio {

struct CodecHeaderFields {
    int sampleRate = 0;
    int channels = 0;
};

// From a FLAC stream's extradata (the STREAMINFO block).
std::optional<CodecHeaderFields> flacStreamInfoFields(std::span<const uint8_t> extradata);
// From the first bytes of an MPEG audio frame (layers I to III).
std::optional<CodecHeaderFields> mpegAudioFrameFields(std::span<const uint8_t> frame);

// True for the codecs above: what the probe can complete from a packet or
// the extradata.
bool isMpegAudio(AVCodecID codec);

}  // namespace nuv::audio
