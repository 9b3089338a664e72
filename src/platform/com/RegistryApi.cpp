// Read access to the registry file: keys are snapshots of the file taken
// when a key is opened from HKEY_CLASSES_ROOT.
#include "platform/com/RegistryFile.h"

#include <nuv/ComponentRegistry.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

namespace nuv::com {
namespace {

// One open handle. key points into the tree that root owns, so each handle shares ownership of the
// snapshot, and a subkey stays usable after the key it was opened from is closed.
struct OpenKey {
    std::shared_ptr<const RegistryKey> root;  // the snapshot
    const RegistryKey* key;
};

// The handles given out and not yet closed: a handle is checked against
// them, never read before it is known to be live.
std::mutex g_openKeysMutex;
std::unordered_set<const void*>& openKeys()
{
    static auto* keys = new std::unordered_set<const void*>;  // never destroyed: handles may close at exit
    return *keys;
}

bool isRoot(HKEY key) { return key == HKEY_CLASSES_ROOT; }

// Finds the object behind a handle by looking its address up in the live set. Null,
// HKEY_CLASSES_ROOT and closed handles give null. The lock ends with the return, so a handle must
// not be closed while another call is using it.
OpenKey* openKeyOf(HKEY key)
{
    if (!key || isRoot(key))
        return nullptr;
    std::lock_guard lock(g_openKeysMutex);
    return openKeys().count(key) ? reinterpret_cast<OpenKey*>(key) : nullptr;
}

// The handle is the object's own address; openKeyOf accepts it only once it is in the set.
HKEY handOut(OpenKey* open)
{
    std::lock_guard lock(g_openKeysMutex);
    openKeys().insert(open);
    return reinterpret_cast<HKEY>(open);
}

// Removes the handle from the live set; the key to delete, or null for a handle that is not live.
OpenKey* takeBack(HKEY key)
{
    std::lock_guard lock(g_openKeysMutex);
    // erase reports whether the handle was there, so when one handle is closed twice only the
    // first close gets an object to delete.
    return openKeys().erase(key) ? reinterpret_cast<OpenKey*>(key) : nullptr;
}

size_t length(const OLECHAR* text)
{
    // Null counts as length 0, which lets the callers treat a null name as an empty one.
    size_t n = 0;
    while (text && text[n])
        ++n;
    return n;
}

}  // namespace
}  // namespace nuv::com

using nuv::com::OpenKey;

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, DWORD, HKEY* phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::shared_ptr<const nuv::com::RegistryKey> root;
    const nuv::com::RegistryKey* base = nullptr;
    if (nuv::com::isRoot(hKey)) {
        // Each open from the root reads the file again, while an open from another handle shares
        // that handle's snapshot and does not see later changes to the file. A missing file loads
        // as an empty tree, so it ends in ERROR_FILE_NOT_FOUND below and not in ERROR_BADDB.
        auto snapshot = std::make_shared<nuv::com::RegistryKey>();
        if (FAILED(nuv::com::loadRegistry(nuv::com::registryFilePath(), *snapshot)))
            return ERROR_BADDB;
        root = std::move(snapshot);
        base = root.get();
    } else if (OpenKey* open = nuv::com::openKeyOf(hKey)) {
        root = open->root;
        base = open->key;
    } else {
        return ERROR_INVALID_HANDLE;
    }
    // An empty or null subkey makes find return base itself, which gives a second, independent
    // handle to the same key.
    const std::u16string_view path(lpSubKey ? lpSubKey : u"", nuv::com::length(lpSubKey));
    const nuv::com::RegistryKey* key = base->find(path);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    // Moving root does not disturb key: the tree stays where it is and only its ownership passes
    // on.
    auto* open = new (std::nothrow) OpenKey{std::move(root), key};
    if (!open)
        return ERROR_NOT_ENOUGH_MEMORY;
    *phkResult = nuv::com::handOut(open);
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD*, DWORD* lpType, BYTE* lpData, DWORD* lpcbData)
{
    OpenKey* open = nuv::com::openKeyOf(hKey);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    const std::u16string_view name(lpValueName ? lpValueName : u"", nuv::com::length(lpValueName));
    const std::u16string* data = open->key->value(name);
    if (!data)
        return ERROR_FILE_NOT_FOUND;
    if (lpType)
        *lpType = REG_SZ;
    // The size is in bytes and includes the terminator: "abc" needs (3 + 1) * 2 = 8.
    const uint64_t bytes = (static_cast<uint64_t>(data->size()) + 1) * sizeof(OLECHAR);
    if (!lpcbData)
        return ERROR_SUCCESS;
    // The caller's room is saved before the needed size overwrites it. With room for 6 bytes and 8
    // needed, the caller gets ERROR_MORE_DATA and reads 8 from lpcbData.
    const DWORD room = *lpcbData;
    *lpcbData = static_cast<DWORD>(bytes);
    if (!lpData)
        return ERROR_SUCCESS;
    if (room < bytes)
        return ERROR_MORE_DATA;
    std::memcpy(lpData, data->c_str(), static_cast<size_t>(bytes));
    return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD* lpcchName, DWORD*, LPWSTR, DWORD*, FILETIME*)
{
    OpenKey* open = nuv::com::openKeyOf(hKey);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!lpName || !lpcchName)
        return ERROR_INVALID_PARAMETER;
    // The children belong to the snapshot, so indexes stay steady while a caller counts up to
    // ERROR_NO_MORE_ITEMS, even if the file is replaced meanwhile.
    const auto& children = open->key->children();
    if (dwIndex >= children.size())
        return ERROR_NO_MORE_ITEMS;
    const std::u16string& name = children[dwIndex]->name();
    // Lengths here are in characters. The room must include the terminator but the length reported
    // does not: "CLSID" needs 6 and reports 5.
    if (*lpcchName < name.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(lpName, name.c_str(), (name.size() + 1) * sizeof(OLECHAR));
    *lpcchName = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY hKey)
{
    if (nuv::com::isRoot(hKey))
        return ERROR_SUCCESS;
    OpenKey* open = nuv::com::takeBack(hKey);
    if (!open)
        return ERROR_INVALID_HANDLE;
    // Gives up this handle's share of the snapshot; the last handle to go frees the tree.
    delete open;
    return ERROR_SUCCESS;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid)
{
    if (!lpszProgID || !lpclsid)
        return E_INVALIDARG;
    *lpclsid = CLSID_NULL;
    // A backslash would be read as a path separator and lead to a deeper key, so such a ProgID is
    // refused.
    std::u16string path(lpszProgID);
    if (path.empty() || path.find(u'\\') != std::u16string::npos)
        return CO_E_CLASSSTRING;
    path += u"\\CLSID";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CO_E_CLASSSTRING;
    // A GUID in braces needs 39 characters with its terminator. A value too long for the buffer
    // fails with ERROR_MORE_DATA and so becomes CO_E_CLASSSTRING.
    OLECHAR text[64] = {};
    DWORD size = sizeof text;
    const LSTATUS status = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return CO_E_CLASSSTRING;
    return CLSIDFromString(text, lpclsid);
}
