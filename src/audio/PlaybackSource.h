// What the mixdown reads a clip's audio through: frames of a source at the
// mix's output channel count, addressed by source frame.
//
// The default opener reads 16-bit PCM WAVE files at the mix's rate with our
// own reader, mapping channels (mono is doubled, more channels are averaged
// into mono or cut to the first two); a file at another rate is not opened
// (it would play at the wrong speed).  The file components install an
// opener for every other format and for rate conversion with
// setPlaybackOpener; the mixdown never knows which one it got.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

namespace nuv::audio {

class PlaybackSource {
public:
    virtual ~PlaybackSource() = default;
    // Reads up to out.size() / channels frames from source frame `first` on;
    // returns the frames delivered, fewer at the end of the source and 0 on
    // an error.  Called from one thread at a time.
    virtual std::size_t read(int64_t first, std::span<int16_t> out) = 0;
};

// Opens `path` for reading at `rate` frames per second and `channels`
// channels; null when it cannot.  May be called from any thread.
using PlaybackOpener =
    std::function<std::unique_ptr<PlaybackSource>(const std::filesystem::path& path, int rate, int channels)>;

std::unique_ptr<PlaybackSource> openPlaybackSource(const std::filesystem::path& path, int rate, int channels);
// Replaces the opener; an empty function restores the WAVE reader.
void setPlaybackOpener(PlaybackOpener opener);
// The WAVE reader the default opener uses; null for a file not at `rate`.
std::unique_ptr<PlaybackSource> openWavPlaybackSource(const std::filesystem::path& path, int rate, int channels);

}  // namespace nuv::audio
