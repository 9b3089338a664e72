/*
 * Delivers a clip's audio as interleaved 16-bit frames at the channel count asked for, through an
 * opener that can be replaced at run time. Opening uses the installed opener if there is one and
 * otherwise the WAVE reader, which refuses a file at another rate. The opener is shared by all
 * threads and guarded by one mutex.
 */
#include "audio/PlaybackSource.h"

#include "audio/WavFile.h"

#include <mutex>
#include <vector>

namespace nuv::audio {

namespace {

class WavPlaybackSource final : public PlaybackSource {
public:
    WavPlaybackSource(WavReader reader, int channels) : m_reader(std::move(reader)), m_channels(channels) {}

    std::size_t read(int64_t first, std::span<int16_t> out) override
    {
        const int fileChannels = m_reader.format().channels;
        // Consecutive reads continue where the reader stands and skip the seek.
        if (m_reader.position() != first)
            m_reader.seek(first);
        if (fileChannels == m_channels)
            return m_reader.read(out);

        const std::size_t frames = out.size() / m_channels;
        m_scratch.resize(frames * fileChannels);
        const std::size_t got = m_reader.read(m_scratch);
        for (std::size_t f = 0; f < got; ++f) {
            const int16_t* in = &m_scratch[f * fileChannels];
            int16_t* to = &out[f * m_channels];
            // Averages all file channels, summing in 32 bits; the division truncates toward zero,
            // so 3 and -4 give 0.
            if (m_channels == 1) {
                int32_t sum = 0;
                for (int c = 0; c < fileChannels; ++c)
                    sum += in[c];
                to[0] = static_cast<int16_t>(sum / fileChannels);
            } else {
                // Output channels beyond the file's repeat its last one: mono fills both sides of
                // stereo, while six channels into two keep 0 and 1.
                for (int c = 0; c < m_channels; ++c)
                    to[c] = in[c < fileChannels ? c : fileChannels - 1];
            }
        }
        return got;
    }

private:
    WavReader m_reader;
    int m_channels;
    std::vector<int16_t> m_scratch;
};

std::mutex& openerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Access the returned reference only while holding openerMutex().
PlaybackOpener& installedOpener()
{
    static PlaybackOpener opener;
    return opener;
}

}  // namespace

std::unique_ptr<PlaybackSource> openWavPlaybackSource(const std::filesystem::path& path, int rate, int channels)
{
    // read divides by the channel count, so zero must not get through.
    if (channels < 1)
        return nullptr;
    WavReader reader;
    if (!reader.open(path) || reader.format().sampleRate != rate)
        return nullptr;
    return std::make_unique<WavPlaybackSource>(std::move(reader), channels);
}

std::unique_ptr<PlaybackSource> openPlaybackSource(const std::filesystem::path& path, int rate, int channels)
{
    PlaybackOpener opener;
    {
        // The opener is copied under the lock and called after its release, so a slow open does
        // not block other threads and an opener may itself call setPlaybackOpener.
        const std::lock_guard lock(openerMutex());
        opener = installedOpener();
    }
    if (opener)
        return opener(path, rate, channels);
    return openWavPlaybackSource(path, rate, channels);
}

void setPlaybackOpener(PlaybackOpener opener)
{
    const std::lock_guard lock(openerMutex());
    installedOpener() = std::move(opener);
}

}  // namespace nuv::audio
