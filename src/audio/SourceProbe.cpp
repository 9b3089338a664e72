#include "audio/SourceProbe.h"

#include "audio/DemuxedStream.h"
#include "audio/HeaderlessStream.h"
#include "audio/WavFile.h"

#include <sys/stat.h>

namespace nuv::audio {

namespace {

SourceFacts factsOf(int channels, int64_t rate, int64_t frames)
{
    return {channels, static_cast<int32_t>(rate), rate > 0 ? frames * 1000 / rate : 0};
}

}  // namespace

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<SourceFacts> probeSource(const std::string& path, const HeaderlessSettings& headerless)
{
    if (!isRegularFile(path))
        return std::nullopt;
    {
        WavReader wav;
        if (wav.open(path))
            return factsOf(wav.format().channels, wav.format().sampleRate, wav.frames());
    }
    if (const std::optional<HeaderlessFormat> format = headerless.formatFor(path)) {
        const std::unique_ptr<HeaderlessStream> stream = HeaderlessStream::open(path, *format);
        if (!stream)
            return std::nullopt;
        return factsOf(stream->channels(), stream->sampleRate(), stream->lengthFrames());
    }
    if (const std::optional<DemuxedStream::HeaderFacts> header = DemuxedStream::readHeader(path)) {
        if (header->frames >= 0)
            return factsOf(header->channels, header->sampleRate, header->frames);
        // A header that gives no length: the full open estimates or counts it.
        if (const std::unique_ptr<DemuxedStream> stream = DemuxedStream::openFile(path))
            return factsOf(stream->channels(), stream->sampleRate(), stream->lengthFrames());
    }
    return std::nullopt;
}

}  // namespace nuv::audio
