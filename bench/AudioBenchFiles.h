// Scratch WAVE files for the audio benchmarks: generated once per run into a
// private folder under $TMPDIR and removed at exit.
#pragma once

#include "audio/WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace nuv::bench {

class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nuv-bench-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A stereo 16-bit file of `seconds` at `rate`: two detuned tones with a slow
// swell, different per seed.
inline bool writeToneFile(const std::filesystem::path& path, int seconds, int rate, int seed)
{
    audio::WavWriter writer;
    if (!writer.create(path, {rate, 2}))
        return false;
    std::vector<int16_t> block(2 * 48000);
    const double f1 = 220.0 + 37.0 * seed, f2 = 331.0 + 23.0 * seed;
    int64_t frame = 0;
    for (int s = 0; s < seconds * rate / 48000; ++s) {
        for (std::size_t i = 0; i < block.size() / 2; ++i, ++frame) {
            const double t = static_cast<double>(frame) / rate;
            const double swell = 0.6 + 0.4 * std::sin(t * 0.7 + seed);
            block[2 * i] = static_cast<int16_t>(12000 * swell * std::sin(2 * M_PI * f1 * t));
            block[2 * i + 1] = static_cast<int16_t>(12000 * swell * std::sin(2 * M_PI * f2 * t));
        }
        if (!writer.write(block))
            return false;
    }
    return writer.close();
}

}  // namespace nuv::bench
