/*
 * Picks rate and channel count out of packed header bits, giving nullopt when the bytes are too
 * short or hold invalid values.
 */
#include "audio/CodecHeaderFields.h"

namespace nuv::audio {

std::optional<CodecHeaderFields> flacStreamInfoFields(std::span<const uint8_t> extradata)
{
    // STREAMINFO: min/max block size (2 + 2 bytes), min/max frame size
    // (3 + 3), then 20 bits of sample rate and 3 bits of channels - 1.
    if (extradata.size() < 18)
        return std::nullopt;
    // Bytes 0A C4 42 give 0xA000 | 0xC40 | 0x4 = 44100 Hz, and the low bits of 42 give 1 + 1 = 2
    // channels.
    const int rate = (extradata[10] << 12) | (extradata[11] << 4) | (extradata[12] >> 4);
    const int channels = ((extradata[12] >> 1) & 0x7) + 1;
    if (rate <= 0)
        return std::nullopt;
    return CodecHeaderFields{rate, channels};
}

std::optional<CodecHeaderFields> mpegAudioFrameFields(std::span<const uint8_t> frame)
{
    // The first eleven bits of a frame header are all ones.
    if (frame.size() < 4 || frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (frame[1] >> 3) & 0x3;  // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
    const int layer = (frame[1] >> 1) & 0x3;    // 0 is reserved
    const int rateIndex = (frame[2] >> 2) & 0x3;
    if (version == 1 || layer == 0 || rateIndex == 3)
        return std::nullopt;
    static constexpr int kMpeg1Rates[3] = {44100, 48000, 32000};
    // The lower versions halve and quarter the MPEG 1 rates: index 0 gives 44100, 22050 or 11025
    // Hz.
    const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
    const int mode = frame[3] >> 6;  // 3: single channel
    return CodecHeaderFields{kMpeg1Rates[rateIndex] / divisor, mode == 3 ? 1 : 2};
}

bool isMpegAudio(AVCodecID codec)
{
    return codec == AV_CODEC_ID_MP3 || codec == AV_CODEC_ID_MP2 || codec == AV_CODEC_ID_MP1;
}

}  // namespace nuv::audio
