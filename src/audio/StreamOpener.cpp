/*
 * Tries the readers in a fixed order and returns the first match: WAVE content wins even over a
 * headerless extension.
 */
#include "audio/StreamOpener.h"

#include "audio/DemuxedStream.h"
#include "audio/HeaderlessStream.h"
#include "audio/WavStream.h"

#include <system_error>

namespace nuv::audio {

std::unique_ptr<DecodedStream> openDecodedStream(const std::string& path, OpenKind kind,
                                                 const HeaderlessSettings& headerless)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    if (auto stream = WavStream::open(path))
        return stream;
    if (kind == OpenKind::kOwnWavOnly)
        return nullptr;
    // A configured headerless format is final: if that open fails, the demuxer is not tried.
    if (const std::optional<HeaderlessFormat> format = headerless.formatFor(path))
        return HeaderlessStream::open(path, *format);
    return DemuxedStream::openFile(path);
}

}  // namespace nuv::audio
