// Helpers for the file-component tests: the fixtures under tests/data, the
// formulas they were made from, and whole-file reads through the components.
#pragma once

#include "support/CoCreate.h"

#include <nuv/NuvAudioTimeLines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace nuv::test {

inline std::string fixture(const std::string& name) { return std::string(NUV_SOURCE_DIR) + "/tests/data/" + name; }

inline BSTR bstr(const std::string& text) { return SysAllocString(Utf16FromUtf8(text).c_str()); }

// The lossless fixtures: frame n, channel c of the sawtooth.
constexpr int kSawRate = 22050;
constexpr int kSawFrames = 11025;
inline int16_t sawSample(int64_t frame, int channel)
{
    return static_cast<int16_t>((frame * 97 + channel * 5000) % 60000 - 30000);
}

// The values of a sample array, freed.
inline std::vector<int16_t> takeSamples(SAFEARRAY* array)
{
    std::vector<int16_t> values;
    if (!array)
        return values;
    values.resize(array->rgsabound[0].cElements);
    std::memcpy(values.data(), array->pvData, values.size() * sizeof(int16_t));
    SafeArrayDestroy(array);
    return values;
}

inline ComPtr<INuvAudioFile2> newAudioFile() { return coCreate<INuvAudioFile2>(CLSID_NuvAudioFile2); }

// A file component that reads the headerless fixtures (.vox, .g721, .g723, .g726) at 8 kHz.
inline ComPtr<INuvAudioFile2> newFixtureReader()
{
    ComPtr<INuvAudioFile2> file = newAudioFile();
    file->SetVoxFormat(8000);
    file->SetG721Format(8000);
    file->SetG723Format(8000, 3);
    file->SetG726Format(8000, 4);
    return file;
}

// OpenFile's result for path (kind 0).
inline LONG openAudio(INuvAudioFile2* file, const std::string& path, LONG kind = NUV_OPEN_ANY)
{
    BSTR name = bstr(path);
    LONG result = 1;
    EXPECT_EQ(file->OpenFile(name, kind, 1, &result), S_OK);
    SysFreeString(name);
    return result;
}

// Reads everything from the current position in blocks of blockFrames.
inline std::vector<int16_t> readRest(INuvAudioFile2* file, LONG blockFrames = 4096)
{
    std::vector<int16_t> all;
    for (int guard = 0; guard < 100000; ++guard) {
        SAFEARRAY* array = nullptr;
        LONG result = 1;
        EXPECT_EQ(file->ReadSamples(blockFrames, &array, &result), S_OK);
        if (result != 0 || !array)
            break;
        const std::vector<int16_t> block = takeSamples(array);
        all.insert(all.end(), block.begin(), block.end());
    }
    return all;
}

inline std::vector<int16_t> readFrames(INuvAudioFile2* file, LONG frames)
{
    SAFEARRAY* array = nullptr;
    LONG result = 1;
    EXPECT_EQ(file->ReadSamples(frames, &array, &result), S_OK);
    return takeSamples(array);
}

// Root-mean-square difference to a sine of the given frequency and
// amplitude (full scale 1.0), over channel `channel` of interleaved values.
inline double sineError(const std::vector<int16_t>& values, int channels, int channel, double rate, double hz,
                        double amplitude)
{
    double sum = 0;
    size_t count = 0;
    for (size_t i = channel; i < values.size(); i += channels) {
        const double t = static_cast<double>(i / channels) / rate;
        const double expected = amplitude * std::sin(2 * M_PI * hz * t);
        const double diff = values[i] / 32768.0 - expected;
        sum += diff * diff;
        ++count;
    }
    return count ? std::sqrt(sum / count) : 1.0;
}

}  // namespace nuv::test
