// A 16-bit PCM WAVE file written front to back: a canonical 44-byte header
// whose sizes are filled in when the file is finished.  The RIFF sizes are
// 32-bit, so the file stays below 2 GiB.  Shared by the mix command and the
// demo's recording output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace nuv::hosts {

class WaveFileWriter {
public:
    // The most sample bytes one file holds.
    static constexpr uint64_t kMaxDataBytes = 0x7FFFFFFFu - 44;

    WaveFileWriter() = default;
    WaveFileWriter(const WaveFileWriter&) = delete;
    WaveFileWriter& operator=(const WaveFileWriter&) = delete;
    ~WaveFileWriter();

    // Creates (or truncates) the file and writes a header of an empty file.
    bool create(const std::string& path, int32_t rate, int16_t channels);
    // Appends interleaved samples; false once the file would pass the size
    // limit or a write failed (nothing more is written then).
    bool write(const int16_t* samples, std::size_t count);
    // Writes the buffered samples and the final sizes and closes the file.
    bool finish();

    uint64_t dataBytes() const { return m_dataBytes; }
    // Why the file could not be written: the errno of the failed call, or 0
    // when the size limit stopped it (or nothing failed).
    int error() const { return m_error; }
    bool pastSizeLimit() const { return m_pastLimit; }

private:
    bool flush();
    bool writeHeader();
    bool fail();

    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    uint64_t m_dataBytes = 0;
    int32_t m_rate = 0;
    int16_t m_channels = 0;
    int m_error = 0;
    bool m_pastLimit = false;
    bool m_failed = false;
};

// What a user reads when a WAVE file could not be written: "the disk is
// full", the size limit, or the system's own words.
std::string describeWriteFailure(const WaveFileWriter& writer);

}  // namespace nuv::hosts
