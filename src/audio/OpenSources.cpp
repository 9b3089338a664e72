/*
 * Serves reads from sources kept open between calls, keyed by path, rate and channel count, so one
 * file read at two rates takes two entries. The list order is the order of use: a hit or a new
 * entry goes to the front and eviction takes the back. One mutex covers the lookup, the open and
 * the read itself, so reads never overlap.
 */
#include "audio/OpenSources.h"

#include <sys/stat.h>

#include <algorithm>

namespace nuv::audio {

std::size_t OpenSources::read(const std::filesystem::path& path, int rate, int channels, int64_t first,
                              std::span<int16_t> out)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    std::lock_guard lock(m_mutex);
    auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.path == path && e.rate == rate && e.channels == channels;
    });
    const bool same = entry != m_entries.end() && entry->device == status.st_dev && entry->inode == status.st_ino &&
                      entry->size == status.st_size && entry->modified.tv_sec == status.st_mtim.tv_sec &&
                      entry->modified.tv_nsec == status.st_mtim.tv_nsec;
    if (entry != m_entries.end() && !same) {
        m_entries.erase(entry);
        entry = m_entries.end();
    }
    if (entry == m_entries.end()) {
        std::unique_ptr<PlaybackSource> source = openPlaybackSource(path, rate, channels);
        if (!source)
            return 0;
        // Reached only after a successful open, so a file that cannot be opened never pushes out
        // another entry.
        if (m_entries.size() >= m_capacity)
            m_entries.pop_back();
        m_entries.push_front(Entry{path, rate, channels, status.st_dev, status.st_ino, status.st_mtim, status.st_size,
                                   std::move(source)});
        entry = m_entries.begin();
    } else if (entry != m_entries.begin()) {
        // Relinks the node in place; the open source is neither moved nor reopened.
        m_entries.splice(m_entries.begin(), m_entries, entry);
        entry = m_entries.begin();
    }
    return entry->source->read(first, out);
}

std::size_t OpenSources::openCount() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

}  // namespace nuv::audio
