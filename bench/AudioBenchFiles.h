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

// A stereo 16-bit file of `seconds` at `rate`: two tones, different per
// seed, made with rotating phasors (cheap enough for an hour of audio).
inline bool writeToneFile(const std::filesystem::path& path, int seconds, int rate, int seed)
{
    audio::WavWriter writer;
    if (!writer.create(path, {rate, 2}))
        return false;
    const double w1 = 2 * M_PI * (220.0 + 37.0 * seed) / rate, w2 = 2 * M_PI * (331.0 + 23.0 * seed) / rate;
    double c1 = 1, s1 = 0, c2 = 1, s2 = 0;
    const double cw1 = std::cos(w1), sw1 = std::sin(w1), cw2 = std::cos(w2), sw2 = std::sin(w2);
    std::vector<int16_t> block(2 * static_cast<std::size_t>(rate));
    for (int s = 0; s < seconds; ++s) {
        for (std::size_t i = 0; i < block.size() / 2; ++i) {
            block[2 * i] = static_cast<int16_t>(12000 * s1);
            block[2 * i + 1] = static_cast<int16_t>(12000 * s2);
            const double n1 = c1 * cw1 - s1 * sw1, n2 = c2 * cw2 - s2 * sw2;
            s1 = s1 * cw1 + c1 * sw1;
            s2 = s2 * cw2 + c2 * sw2;
            c1 = n1;
            c2 = n2;
        }
        // Keep the phasors on the unit circle.
        const double r1 = std::hypot(c1, s1), r2 = std::hypot(c2, s2);
        c1 /= r1, s1 /= r1, c2 /= r2, s2 /= r2;
        if (!writer.write(block))
            return false;
    }
    return writer.close();
}

}  // namespace nuv::bench
