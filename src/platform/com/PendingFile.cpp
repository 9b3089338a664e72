/*
 * Builds a file under a temporary name beside its target and renames it into place on commit, so
 * the target's name never leads to a half-written file. A descriptor of 0 or more marks a file as
 * pending: create sets it, while commit, abandon and a move away reset it to -1. The destructor
 * abandons whatever was not committed.
 */
#include "platform/com/PendingFile.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace nuv::com {
namespace {

// Both the suffix maker and finalNameOf use this alphabet and length; a change to either stops
// older leftovers from being recognised.
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;
constexpr int kAttempts = 100;

std::string randomSuffix()
{
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string suffix(kSuffixLength, 'A');
    for (char& c : suffix)
        c = kLetters[pick(generator)];
    return suffix;
}

}  // namespace

PendingFile::~PendingFile() { abandon(); }

PendingFile::PendingFile(PendingFile&& other) noexcept { *this = std::move(other); }

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept
{
    if (this != &other) {
        abandon();
        // With -1 left behind, the source's destructor neither closes the descriptor nor unlinks
        // the file.
        m_fd = std::exchange(other.m_fd, -1);
        m_target = std::move(other.m_target);
        m_temporary = std::move(other.m_temporary);
    }
    return *this;
}

int PendingFile::create(const std::filesystem::path& target, mode_t mode)
{
    abandon();
    if (!target.has_filename())
        return EISDIR;
    // The same folder keeps both names on one file system, which rename needs.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::filesystem::path temporary = folder / ("." + target.filename().string() + "." + randomSuffix());
        // O_EXCL makes a name already taken fail with EEXIST, which leads to another suffix; other
        // errors end the search.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_fd = fd;
            m_target = target;
            m_temporary = std::move(temporary);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int PendingFile::commit(bool syncToDisk)
{
    if (m_fd < 0)
        return EBADF;
    int error = 0;
    // Synced before the rename, so the final name does not reach disk ahead of the contents.
    if (syncToDisk && ::fsync(m_fd) != 0)
        error = errno;
    // The descriptor is forgotten even if close fails, so a later abandon cannot close it twice.
    if (::close(std::exchange(m_fd, -1)) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    return error;
}

void PendingFile::abandon()
{
    if (m_fd < 0)
        return;
    ::close(std::exchange(m_fd, -1));
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

// The shortest match has 9 characters: ".a.Xy12Zw" gives "a". Other names give an empty string.
std::string PendingFile::finalNameOf(std::string_view name)
{
    // "." + final + "." + six letters or digits
    if (name.size() < 2 + kSuffixLength + 1 || name.front() != '.' || name[name.size() - kSuffixLength - 1] != '.')
        return {};
    for (const char c : name.substr(name.size() - kSuffixLength))
        if (kLetters.find(c) == std::string_view::npos)
            return {};
    return std::string(name.substr(1, name.size() - kSuffixLength - 2));
}

}  // namespace nuv::com
