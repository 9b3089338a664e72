// The mixdown's sources for every format the decoder reads, converted to the
// mix's rate and channels: installed as the playback opener when the library
// loads.  WAVE files at the mix's rate keep going through the WAVE reader.
#include "audio/DecodedPlaybackSource.h"

#include "audio/PlaybackSource.h"
#include "audio/SampleConverter.h"
#include "audio/StreamOpener.h"

namespace nuv::audio {
namespace {

class DecodedPlaybackSource final : public PlaybackSource {
public:
    explicit DecodedPlaybackSource(std::unique_ptr<SampleConverter> converter) : m_converter(std::move(converter)) {}

    std::size_t read(int64_t first, std::span<int16_t> out) override
    {
        if (first != m_converter->position() && !m_converter->seek(first))
            return 0;
        return m_converter->read(out);
    }

private:
    std::unique_ptr<SampleConverter> m_converter;
};

std::unique_ptr<PlaybackSource> openDecodedPlaybackSource(const std::filesystem::path& path, int rate, int channels)
{
    if (auto wav = openWavPlaybackSource(path, rate, channels))
        return wav;
    std::unique_ptr<DecodedStream> stream = openDecodedStream(path.string(), OpenKind::kAny, HeaderlessSettings{});
    if (!stream)
        return nullptr;
    auto converter = std::make_unique<SampleConverter>(std::move(stream));
    if (!converter->setOutput(rate, channels))
        return nullptr;
    return std::make_unique<DecodedPlaybackSource>(std::move(converter));
}

struct OpenerInstallation {
    OpenerInstallation() { installDecodedPlaybackOpener(); }
};

const OpenerInstallation kInstallation;

}  // namespace

void installDecodedPlaybackOpener() { setPlaybackOpener(&openDecodedPlaybackSource); }

}  // namespace nuv::audio
