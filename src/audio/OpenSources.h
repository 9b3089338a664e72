// A small set of open playback sources, most recently read first, for
// readers that come back to the same few files (the wave images drawn from
// samples): at most `capacity` files stay open, the least recently read is
// closed first.  A file replaced at its name (a new working copy renamed
// over it) is opened again.  Safe to call from any thread.
#pragma once

#include "audio/PlaybackSource.h"

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <list>
#include <mutex>
#include <span>

namespace nuv::audio {

class OpenSources {
public:
    static constexpr std::size_t kDefaultCapacity = 64;
    explicit OpenSources(std::size_t capacity = kDefaultCapacity) : m_capacity(std::max<std::size_t>(capacity, 1)) {}

    // Frames from `first` on, as PlaybackSource::read; 0 when the file cannot be opened.
    std::size_t read(const std::filesystem::path& path, int rate, int channels, int64_t first, std::span<int16_t> out);
    std::size_t openCount() const;

private:
    struct Entry {
        std::filesystem::path path;
        int rate = 0;
        int channels = 0;
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        off_t size = 0;
        std::unique_ptr<PlaybackSource> source;
    };

    const std::size_t m_capacity;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;  // most recently read first
};

}  // namespace nuv::audio
