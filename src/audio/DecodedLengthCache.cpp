/*
 * Keeps one process-wide list of decoded frame counts, oldest first, searched linearly by file
 * identity. Lookups and insertions take the same mutex for their whole duration, and callers get a
 * copy of the count.
 */
#include "audio/DecodedLengthCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace nuv::audio {
namespace {

// Enough for every source of a large project; the oldest entry goes first.
constexpr size_t kMaxEntries = 512;

struct Entry {
    FileIdentity file;
    int64_t frames;
};

std::mutex& cacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

}  // namespace

std::optional<FileIdentity> identityOf(int descriptor)
{
    struct stat info {};
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

FileIdentity identityOf(const struct ::stat& info)
{
    // Seconds and nanoseconds join into one number: 2 s and 5 ns give 2000000005, so two writes
    // within a second can still differ.
    return FileIdentity{uint64_t(info.st_dev), uint64_t(info.st_ino), int64_t(info.st_size),
                        int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<int64_t> knownDecodedLength(const FileIdentity& file)
{
    std::lock_guard lock(cacheMutex());
    for (const Entry& entry : entries())
        if (entry.file == file)
            return entry.frames;
    return std::nullopt;
}

void rememberDecodedLength(const FileIdentity& file, int64_t frames)
{
    std::lock_guard lock(cacheMutex());
    std::vector<Entry>& list = entries();
    // Dropping the old entry first keeps identities unique, moves a recounted file to the back,
    // and spares another entry from eviction when the list is full.
    std::erase_if(list, [&](const Entry& entry) { return entry.file == file; });
    if (list.size() >= kMaxEntries)
        list.erase(list.begin());
    list.push_back({file, frames});
}

}  // namespace nuv::audio
