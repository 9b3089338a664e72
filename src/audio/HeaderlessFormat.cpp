/*
 * Chooses a decoder format for audio files without a header, going by the file name's extension.
 * setRaw checks and stores the one format that formatFor returns for .raw; the other extensions
 * get a mono ADPCM format built at lookup from their rate and bit settings. An empty result covers
 * both an extension not handled here and settings that fail the checks.
 */
#include "audio/HeaderlessFormat.h"

#include "audio/SampleRates.h"

#include <algorithm>
#include <cctype>

namespace nuv::audio {
namespace {

constexpr int kMaxChannels = 64;

bool validRate(int rate) { return isSupportedSampleRate(rate); }

std::optional<HeaderlessFormat> adpcm(AVCodecID codec, int rate, int bits)
{
    if (!validRate(rate))
        return std::nullopt;
    return HeaderlessFormat{codec, rate, 1, bits, 0};
}

}  // namespace

std::string lowerExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A dot before nameStart belongs to a directory: "/a.b/file" has its dot at 2 and nameStart 5,
    // so the result is empty.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return {};
    std::string extension = path.substr(dot);
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool HeaderlessSettings::setRaw(int compressFormat, int sampleRate, int channels, int bitsPerSample)
{
    // Cleared first, so a rejected call also drops the earlier format.
    raw.reset();
    if (!validRate(sampleRate) || channels < 1 || channels > kMaxChannels)
        return false;
    AVCodecID codec = AV_CODEC_ID_NONE;
    switch (compressFormat) {
    case 1:
        codec = bitsPerSample == 8    ? AV_CODEC_ID_PCM_U8
                : bitsPerSample == 16 ? AV_CODEC_ID_PCM_S16LE
                : bitsPerSample == 24 ? AV_CODEC_ID_PCM_S24LE
                : bitsPerSample == 32 ? AV_CODEC_ID_PCM_S32LE
                                      : AV_CODEC_ID_NONE;
        break;
    case 3:
        codec = bitsPerSample == 32 ? AV_CODEC_ID_PCM_F32LE : bitsPerSample == 64 ? AV_CODEC_ID_PCM_F64LE : AV_CODEC_ID_NONE;
        break;
    case 6: codec = bitsPerSample == 8 ? AV_CODEC_ID_PCM_ALAW : AV_CODEC_ID_NONE; break;
    case 7: codec = bitsPerSample == 8 ? AV_CODEC_ID_PCM_MULAW : AV_CODEC_ID_NONE; break;
    default: break;
    }
    if (codec == AV_CODEC_ID_NONE)
        return false;
    // The accepted depths are whole bytes, so the frame size is exact: 24 bits and 2 channels give
    // 6.
    raw = HeaderlessFormat{codec, sampleRate, channels, bitsPerSample, bitsPerSample / 8 * channels};
    return true;
}

std::optional<HeaderlessFormat> HeaderlessSettings::formatFor(const std::string& path) const
{
    const std::string extension = lowerExtension(path);
    if (extension == ".raw")
        return raw;
    if (extension == ".vox")
        return adpcm(AV_CODEC_ID_ADPCM_IMA_OKI, voxRate, 4);
    if (extension == ".g721")
        return adpcm(AV_CODEC_ID_ADPCM_G726, g721Rate, 4);
    // Other bit counts, 4 included, fall through to nullopt.
    if (extension == ".g723" && (g723Bits == 3 || g723Bits == 5))
        return adpcm(AV_CODEC_ID_ADPCM_G726, g723Rate, g723Bits);
    if (extension == ".g726" && g726Bits >= 2 && g726Bits <= 5)
        return adpcm(AV_CODEC_ID_ADPCM_G726, g726Rate, g726Bits);
    return std::nullopt;
}

}  // namespace nuv::audio
