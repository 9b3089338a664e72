/*
 * Looks at the path, opens it, then compares device and inode of the descriptor with the first
 * look, so a file swapped in between is refused.
 */
#include "platform/com/OpenRegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace nuv::com {

int openRegularFile(const std::filesystem::path& path, struct stat* status)
{
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0)
        return -1;
    if (!S_ISREG(named.st_mode)) {
        errno = EPERM;
        return -1;
    }
    int fd = -1;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat opened {};
    const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev &&
                      opened.st_ino == named.st_ino;
    const int flags = same ? ::fcntl(fd, F_GETFL) : -1;
    if (!same || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        // Set after close, which may itself change errno; a failed fstat or fcntl is reported as
        // EPERM too.
        errno = EPERM;
        return -1;
    }
    if (status)
        *status = opened;
    return fd;
}

}  // namespace nuv::com
