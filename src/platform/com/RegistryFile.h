// The registry file: where it is, reading it whole and replacing it whole.
#pragma once

#include "platform/com/RegistryTree.h"

#include <nuv/ComponentRegistry.h>

#include <filesystem>

namespace nuv::com {

// $NUV_REGISTRY_FILE, else $XDG_DATA_HOME/nuvtimelines/registry, else
// $HOME/.local/share/nuvtimelines/registry; empty when none can be formed.
std::filesystem::path registryFilePath();

// Reads the registry.  A missing or empty file is an empty registry (S_OK);
// a file that cannot be read gives STG_E_ACCESSDENIED, one that is not a
// registry text HRESULT_FROM_WIN32(ERROR_BADDB) (root is then empty).
HRESULT loadRegistry(const std::filesystem::path& path, RegistryKey& root);
// Replaces the file atomically with root's text, creating its folder
// (0700) when missing.  On failure the old file stays as it was.
HRESULT saveRegistry(const std::filesystem::path& path, const RegistryKey& root);

// Read, change, write under an exclusive lock on "<path>.lock", so that two
// processes registering at once do not lose each other's keys.  Nothing is
// written when the file cannot be read (a corrupt registry is not
// overwritten), when change fails, or when it answers S_FALSE (nothing to
// change; the update then succeeds with S_OK).
template <class Change>
HRESULT updateRegistry(const std::filesystem::path& path, Change&& change);

class RegistryLock {
public:
    explicit RegistryLock(const std::filesystem::path& path);
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
    ~RegistryLock();

private:
    int m_fd = -1;
};

template <class Change>
HRESULT updateRegistry(const std::filesystem::path& path, Change&& change)
{
    if (path.empty())
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    RegistryLock lock(path);
    RegistryKey root;
    HRESULT hr = loadRegistry(path, root);
    if (SUCCEEDED(hr))
        hr = change(root);
    if (hr == S_FALSE)
        return S_OK;
    if (SUCCEEDED(hr))
        hr = saveRegistry(path, root);
    return hr;
}

}  // namespace nuv::com
