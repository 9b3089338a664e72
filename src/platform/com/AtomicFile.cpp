/*
 * Reads a file into memory under a size limit, and replaces a file by way of a pending one that
 * takes the target's place only once it is complete. A replacement first resolves a symbolic link,
 * then checks the target's type, creates the pending file, sets its mode, writes the bytes and
 * commits. System errors from opening and from these later steps go through one mapping to
 * HRESULTs, where the caller supplies the code for an errno without an entry of its own.
 */
#include "platform/com/AtomicFile.h"

#include "platform/com/FileWrites.h"
#include "platform/com/OpenRegularFile.h"
#include "platform/com/PendingFile.h"

#include <climits>
#include <cstdlib>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nuv::com {
namespace {

HRESULT fromErrno(int error, HRESULT otherwise)
{
    switch (error) {
    case ENOENT:
        return STG_E_FILENOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    default:
        return otherwise;
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

}  // namespace

HRESULT readWholeFile(const std::filesystem::path& path, std::vector<BYTE>& bytes, ULONGLONG maxBytes)
{
    bytes.clear();
    struct stat info {};
    FileDescriptor fd(openRegularFile(path, &info));
    if (fd.get() < 0)
        return fromErrno(errno, STG_E_READFAULT);  // EPERM (not a regular file): access denied
    // Refuses an oversized file before reading any of it.
    if (static_cast<ULONGLONG>(info.st_size) > maxBytes)
        return STG_E_MEDIUMFULL;
    BYTE chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return STG_E_READFAULT;
        }
        if (got == 0)
            return S_OK;
        // Checked again for each chunk, since the file may grow after its size was taken; reading
        // goes on to the end of the file, not to that size.
        if (bytes.size() + static_cast<size_t>(got) > maxBytes)
            return STG_E_MEDIUMFULL;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

// The file a replacement writes: a symbolic link's final target, so the
// link and the file it names keep agreeing.  Empty for a link that leads
// nowhere (the replacement would otherwise invent a file where it points).
std::filesystem::path replacedFile(const std::filesystem::path& path)
{
    struct stat link {};
    // A path that does not exist fails lstat and is returned as it is, so that a new file can be
    // created there.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return {};
    return resolved;
}

HRESULT replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    // Resolved before the pending file is created, so that file lies beside the real target and
    // the rename stays within one directory.
    const std::filesystem::path target = replacedFile(path);
    if (target.empty())
        return STG_E_FILENOTFOUND;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return STG_E_ACCESSDENIED;
    PendingFile file;
    // Starts out open to its owner only; the final mode is set through the descriptor, which the
    // umask does not reduce, before any content is written.
    if (const int error = file.create(target, 0600))
        return fromErrno(error, STG_E_WRITEFAULT);
    ::fchmod(file.fd(), exists ? (old.st_mode & 07777) : 0644);
    if (const int error = writeAll(file.fd(), bytes.data(), bytes.size()))
        return fromErrno(error, STG_E_WRITEFAULT);
    // Comes last, so a failed write returns before the target has been touched.
    if (const int error = file.commit(true))
        return fromErrno(error, STG_E_WRITEFAULT);
    return S_OK;
}

}  // namespace nuv::com
