#include "platform/com/RegistryFile.h"

#include "platform/com/AtomicFile.h"

#include <nuv/ComponentRegistry.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::com {
namespace {

// 64 * 2^20 = 67,108,864 bytes, the limit passed to readWholeFile.
constexpr ULONGLONG kMaxRegistryBytes = 64ull << 20;

}  // namespace

std::filesystem::path registryFilePath()
{
    if (const char* file = std::getenv("NUV_REGISTRY_FILE"); file && *file)
        return file;
    std::filesystem::path data;
    // A relative XDG_DATA_HOME or HOME is passed over, as the result would depend on the current
    // folder. NUV_REGISTRY_FILE is taken as given.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        data = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    return data / "nuvtimelines" / "registry";
}

HRESULT loadRegistry(const std::filesystem::path& path, RegistryKey& root)
{
    // Cleared first, so that no early return leaves the caller's old keys in place.
    root = RegistryKey();
    if (path.empty())
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    std::vector<BYTE> bytes;
    const HRESULT hr = readWholeFile(path, bytes, kMaxRegistryBytes);
    if (hr == STG_E_FILENOTFOUND)
        return S_OK;
    if (FAILED(hr))
        return hr == STG_E_MEDIUMFULL ? HRESULT_FROM_WIN32(ERROR_BADDB) : hr;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return parseRegistry(text, root) ? S_OK : HRESULT_FROM_WIN32(ERROR_BADDB);
}

RegistryLock::RegistryLock(const std::filesystem::path& path)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    const std::string lockPath = path.string() + ".lock";
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Without a lock file (a read-only folder) the update goes ahead unlocked
    // and fails at the write.
    if (m_fd >= 0)
        ::flock(m_fd, LOCK_EX);
}

RegistryLock::~RegistryLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // releases the lock
}

HRESULT saveRegistry(const std::filesystem::path& path, const RegistryKey& root)
{
    if (path.empty())
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        if (!std::filesystem::exists(folder, error)) {
            std::filesystem::create_directories(folder, error);
            if (error)
                return STG_E_ACCESSDENIED;
            ::chmod(folder.c_str(), 0700);
        }
    }
    return replaceFileAtomically(path, formatRegistry(root));
}

}  // namespace nuv::com
