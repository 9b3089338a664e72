#include "platform/com/AtomicFile.h"

#include "platform/com/OpenRegularFile.h"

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
        if (bytes.size() + static_cast<size_t>(got) > maxBytes)
            return STG_E_MEDIUMFULL;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

HRESULT replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0)
        return fromErrno(errno, STG_E_WRITEFAULT);
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd.get(), mode);

    HRESULT hr = S_OK;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            hr = fromErrno(errno, STG_E_WRITEFAULT);
            break;
        }
        done += static_cast<size_t>(put);
    }
    if (SUCCEEDED(hr) && ::fsync(fd.get()) != 0)
        hr = fromErrno(errno, STG_E_WRITEFAULT);
    if (::close(fd.release()) != 0 && SUCCEEDED(hr))
        hr = fromErrno(errno, STG_E_WRITEFAULT);
    if (SUCCEEDED(hr) && std::rename(pattern.c_str(), path.c_str()) != 0)
        hr = fromErrno(errno, STG_E_WRITEFAULT);
    if (FAILED(hr))
        ::unlink(pattern.c_str());
    return hr;
}

}  // namespace nuv::com
