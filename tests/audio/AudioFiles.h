// Scratch folders and WAV fixtures for the audio tests.
#pragma once

#include "audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nuv::test {

// A fresh folder under $TMPDIR, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nuv-audio-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Writes `samples` (interleaved) as a 16-bit PCM file with our writer.
inline void writeWav(const std::filesystem::path& path, int32_t rate, int16_t channels,
                     const std::vector<int16_t>& samples)
{
    audio::WavWriter writer;
    ASSERT_TRUE(writer.create(path, {rate, channels}));
    ASSERT_TRUE(writer.write(samples));
    ASSERT_TRUE(writer.close());
}

inline std::vector<unsigned char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole data of a WAV file with our reader.
inline std::vector<int16_t> readAll(const std::filesystem::path& path, audio::WavFormat* format = nullptr)
{
    audio::WavReader reader;
    if (!reader.open(path))
        return {};
    if (format)
        *format = reader.format();
    std::vector<int16_t> samples(static_cast<std::size_t>(reader.frames()) * reader.format().channels);
    const std::size_t frames = reader.read(samples);
    samples.resize(frames * reader.format().channels);
    return samples;
}

}  // namespace nuv::test
