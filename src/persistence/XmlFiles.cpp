#include "persistence/XmlFiles.h"

#include "persistence/XmlParse.h"
#include "platform/com/FileWrites.h"

#include "platform/com/OpenRegularFile.h"

#include <nuv/BstrUtf8.h>
#include <nuv/PersistInterfaces.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::persistence {
namespace {

std::string nativePath(std::u16string_view path)
{
    return Utf8FromUtf16(path);
}

// Closes a descriptor at the end of its scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Why a save failed, for the host: a full disk, a file or folder that may
// not be written, a folder that is missing; any other failure of the
// system is a write fault.
HRESULT saveFailure(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return E_ACCESSDENIED;
    case ENOENT:
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    default:
        return STG_E_WRITEFAULT;
    }
}

// The file a save writes: a symbolic link's final target, else the path
// itself.  Empty when the link leads nowhere (a dangling link would be
// replaced by the document instead of written through).
std::string resolvedTarget(const std::string& path)
{
    struct stat link{};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return {};
    return resolved;
}

// Whether an existing target may be replaced: a regular file that the user
// may write.  The write bits are checked as well as access(), so that a
// read-only file is not overwritten even by a user whom permissions do not bind.
bool mayReplace(const std::string& target, const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return false;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::access(target.c_str(), W_OK) == 0;
}

// The document's text as it is written, chunk by chunk, to a file.
class ChunkedFileOutput {
public:
    explicit ChunkedFileOutput(int fd) : m_fd(fd) { m_text.reserve(kSaveChunkBytes + 64 * 1024); }
    // The document; 0, or the errno of the first chunk that could not be written.
    int write(std::string_view head, const DocumentWriter& produce)
    {
        m_text.assign(head);
        XmlTextWriter writer(m_text);
        writer.setSink([this](std::string& text) { take(text); }, kSaveChunkBytes);
        produce(writer);
        take(m_text);
        return m_error;
    }

private:
    void take(std::string& text)
    {
        // After a failed write the rest is only dropped; the file is not kept.
        if (m_error == 0)
            m_error = com::writeAll(m_fd, text.data(), text.size());
        text.clear();
    }

    int m_fd;
    std::string m_text;
    int m_error = 0;
};

// Writes the file whole and on disk before it is renamed: after a crash the
// target holds either the old document or the new one.  0, or the errno of
// the failure.
int writeTemporary(const std::string& temp, const struct stat* existing, std::string_view head,
                   const DocumentWriter& body)
{
    ::unlink(temp.c_str());  // a leftover of a save that was killed; a link is removed, never followed
    FileDescriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0)
        return errno;
    // A file saved over keeps its permissions.
    if (existing && ::fchmod(file.get(), existing->st_mode & 07777) != 0)
        return errno;
    if (const int error = ChunkedFileOutput(file.get()).write(head, body))
        return error;
    if (::fsync(file.get()) != 0)
        return errno;
    return file.close() ? 0 : errno;
}

void syncDirectoryOf(const std::string& file)
{
    const std::filesystem::path dir = std::filesystem::path(file).parent_path();
    FileDescriptor handle(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() >= 0)
        ::fsync(handle.get());
}

// Opens a document file for reading; -1 when the path is not a regular
// file of at most kMaxDocumentFileBytes (a FIFO or a device is never waited on).
int openDocumentFile(std::u16string_view path, uint64_t& size)
{
    if (path.empty())
        return -1;
    struct stat status{};
    const int fd = nuv::com::openRegularFile(nativePath(path), &status);
    if (fd < 0)
        return -1;
    if (status.st_size < 0 || static_cast<uint64_t>(status.st_size) > kMaxDocumentFileBytes) {
        ::close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(status.st_size);
    return fd;
}

}  // namespace

bool pathExists(std::u16string_view path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(nativePath(path)), ec);
}

std::string temporaryFileFor(const std::string& target)
{
    const std::filesystem::path path(target);
    return (path.parent_path() / ("." + path.filename().string() + ".saving~")).string();
}

HRESULT saveDocumentFile(std::u16string_view path, std::string_view documentText)
{
    return saveDocumentFile(path, [documentText](XmlTextWriter& writer) { writer.out() += documentText; });
}

HRESULT saveDocumentFile(std::u16string_view path, const DocumentWriter& write)
{
    if (path.empty())
        return E_INVALIDARG;
    const std::string target = resolvedTarget(nativePath(path));
    if (target.empty())
        return STG_E_PATHNOTFOUND;  // a link that leads nowhere
    struct stat status{};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT)
        return saveFailure(errno);
    if (exists && !mayReplace(target, status))
        return E_ACCESSDENIED;

    const std::string temp = temporaryFileFor(target);
    int error = 0;
    try {
        error = writeTemporary(temp, exists ? &status : nullptr, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", write);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return saveFailure(error);
    }
    syncDirectoryOf(target);
    return S_OK;
}

bool isDocumentFile(std::u16string_view path)
{
    uint64_t size = 0;
    const int fd = openDocumentFile(path, size);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

pugi::xml_node loadDocumentFile(pugi::xml_document& doc, std::u16string_view path)
{
    uint64_t size = 0;
    FileDescriptor file(openDocumentFile(path, size));
    if (file.get() < 0)
        return {};
    // The buffer is pugixml's own, so the document parses it in place and frees it.
    void* buffer = pugi::get_memory_allocation_function()(size ? static_cast<size_t>(size) : 1);
    if (!buffer)
        throw std::bad_alloc();
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::read(file.get(), static_cast<char*>(buffer) + filled, static_cast<size_t>(size) - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;  // the file shrank: parse what is there
        filled += static_cast<size_t>(got);
    }
    if (!doc.load_buffer_inplace_own(buffer, filled, kParseOptions, pugi::encoding_auto))
        return {};
    return documentRoot(doc);
}

ProjectPaths projectPaths(std::u16string_view path)
{
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == u'.')
            return {std::u16string(path.substr(0, i)), std::u16string(path)};
        if (path[i] == u'/')
            return {std::u16string(path), std::u16string(path) + u".xml"};
    }
    return {std::u16string(), std::u16string(path)};
}

void ensureDirectory(std::u16string_view path)
{
    if (path.empty())
        return;
    std::error_code ec;
    const std::filesystem::path dir(nativePath(path));
    if (!std::filesystem::exists(dir, ec))
        std::filesystem::create_directory(dir, ec);
}

}  // namespace nuv::persistence
