// How a file without a header is to be decoded: what the Set...Format calls
// of the audio file component configure for .raw, .vox, .g721, .g723 and .g726.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace nuv::audio {

struct HeaderlessFormat {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;  // bits per coded sample (the ADPCM code size for G.72x)
    int blockAlign = 0;     // bytes per frame for PCM codes; 0 for the ADPCM ones
};

// The extension-specific settings, each kept until it is set again.
struct HeaderlessSettings {
    std::optional<HeaderlessFormat> raw;
    int voxRate = 0;
    int g721Rate = 0;
    int g723Rate = 0, g723Bits = 0;
    int g726Rate = 0, g726Bits = 0;

    // compressFormat is a WAVE format tag (1 PCM, 3 float, 6 A-law, 7 mu-law);
    // false for a combination nothing decodes.
    bool setRaw(int compressFormat, int sampleRate, int channels, int bitsPerSample);

    // The format for path by its lower-cased extension, or none when the
    // extension names no headerless input or its settings are missing or invalid.
    std::optional<HeaderlessFormat> formatFor(const std::string& path) const;
};

// The lower-cased extension of the last path component, dot included ("" when none).
std::string lowerExtension(const std::string& path);

}  // namespace nuv::audio
