// 16-bit PCM RIFF WAVE files: the format of working copies and peak files.
//
// WavWriter streams interleaved frames into a new file under a temporary
// name (created exclusively, never through a link), fixes the RIFF and data
// sizes up when it closes and only then renames the file into place: the
// file's name never holds a part of a file.  A writer that fails, or is
// abandoned, removes what it wrote.  Files stay below 2 GiB: a write that
// would pass the limit is refused whole and the file keeps what it held.
//
// WavReader reads such files (and any 16-bit PCM WAVE with the usual
// chunks) without trusting a size in the header: chunk sizes are checked
// against the real file, the data is clamped to the bytes present and to
// whole frames.  A declared data size of 0 or 0xFFFFFFFF (a writer that
// never closed, or a stream) means "to the end of the file".
//
// Neither class is thread-safe; one thread uses one object at a time.
#pragma once

#include "platform/com/PendingFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace nuv::audio {

struct WavFormat {
    int32_t sampleRate = 0;
    int16_t channels = 0;
    friend bool operator==(const WavFormat&, const WavFormat&) = default;
};

class WavWriter {
public:
    static constexpr uint64_t kHeaderBytes = 44;
    static constexpr uint64_t kMaxFileBytes = 0x7FFFFFFF;  // 2 GiB - 1

    // `maxFileBytes` lowers the size limit (tests); it never raises it.
    explicit WavWriter(uint64_t maxFileBytes = kMaxFileBytes);
    ~WavWriter();  // closes, fixing the header
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Starts a new file that will replace `path` when it closes, and writes
    // the header.  Channels 1 to 64, a positive rate.  A writer that is open
    // is closed first.
    bool create(const std::filesystem::path& path, WavFormat format);
    // Appends whole interleaved frames (a trailing partial frame is refused).
    // Returns false and writes nothing when the file would pass the size
    // limit, on a write error, or when the writer is not open.
    bool write(std::span<const int16_t> interleaved);
    // Writes the pending data, fixes the sizes, closes and renames the file
    // into place.  False when any of that (or an earlier write) failed: the
    // file is then removed and `path` keeps what it held.  Closing a closed
    // writer returns true.
    bool close();
    // Closes and removes the file: `path` keeps what it held.
    void abandon();
    // The errno of the last failure (ENOSPC for a full disk), 0 when none.
    int lastError() const { return m_error; }

    bool isOpen() const { return m_fd >= 0; }
    WavFormat format() const { return m_format; }
    uint64_t framesWritten() const;

private:
    bool flush();

    uint64_t m_maxFileBytes;
    com::PendingFile m_file;
    int m_fd = -1;  // m_file's descriptor while open
    int m_error = 0;
    bool m_failed = false;
    WavFormat m_format;
    uint64_t m_dataBytes = 0;  // accepted so far, buffered or written
    std::vector<char> m_buffer;
};

class WavReader {
public:
    WavReader() = default;
    ~WavReader();
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;
    WavReader(WavReader&& other) noexcept;
    WavReader& operator=(WavReader&& other) noexcept;

    enum class Links { kFollow, kRefuse };
    // False (and closed) when the file is missing, is not a regular file or
    // is not 16-bit PCM WAVE.  With Links::kRefuse a symbolic link is not
    // followed (our own working and peak files are never links).
    bool open(const std::filesystem::path& path, Links links = Links::kFollow);
    void close();

    bool isOpen() const { return m_fd >= 0; }
    WavFormat format() const { return m_format; }
    int64_t frames() const { return m_frames; }
    // Whether the header's RIFF and data sizes are those of a file whose
    // writer closed it and that nobody cut since (see parseHeader).
    bool sizesAgreeWithFile() const { return m_sizesAgree; }

    // The next read starts at `frame`, clamped to 0 .. frames().
    void seek(int64_t frame);
    int64_t position() const { return m_position; }
    // Reads up to out.size() / channels whole frames from the position and
    // advances it.  Returns the frames read: fewer at the end of the data,
    // 0 there and on a read error.
    std::size_t read(std::span<int16_t> out);
    // Reads up to maxFrames whole frames from the position into a buffer of
    // the reader's own and advances the position, as read() does.  The view
    // stays valid until the next read, seek, close or move; it is empty at
    // the end of the data and on a read error.  For sequential scans: the
    // file is read from a page boundary into a page-aligned buffer, so the
    // kernel's copy out of the page cache runs on aligned lines, and the
    // caller works on the samples where they landed instead of copying them
    // once more.
    std::span<const int16_t> readInPlace(std::size_t maxFrames);

private:
    struct FreeBuffer {
        void operator()(std::byte* p) const { std::free(p); }
    };

    bool parseHeader(uint64_t fileBytes);

    int m_fd = -1;
    WavFormat m_format;
    uint64_t m_dataOffset = 0;
    int64_t m_frames = 0;
    int64_t m_position = 0;
    bool m_sizesAgree = false;
    bool m_sequentialAdvised = false;
    std::unique_ptr<std::byte[], FreeBuffer> m_block;  // readInPlace's buffer, page-aligned
    std::size_t m_blockBytes = 0;
};

}  // namespace nuv::audio
