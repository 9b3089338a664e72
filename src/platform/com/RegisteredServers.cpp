/*
 * Turns a class id into a module path through the registry, loads that module and passes the
 * request to its DllGetClassObject. serverPath answers a missing key, a missing value or a failed
 * read alike with an empty string, which classObjectFromRegistry reports as REGDB_E_CLASSNOTREG.
 */
#include "platform/com/RegisteredServers.h"

#include <nuv/BstrUtf8.h>
#include <nuv/ComponentRegistry.h>

#include <dlfcn.h>

#include <string>

namespace nuv::com {
namespace {

constexpr HRESULT CO_E_DLLNOTFOUND = NUV_HR(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = NUV_HR(0x800401F9);

// The module path registered for a class, or empty.
std::string serverPath(REFCLSID clsid)
{
    // A GUID in braces takes 38 characters and a terminator, 39 in all.
    OLECHAR id[40];
    StringFromGUID2(clsid, id, 40);
    const std::u16string path = u"CLSID\\" + std::u16string(id) + u"\\InprocServer32";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    DWORD size = 0;
    std::u16string value;
    // The first query asks only for the size, in bytes with the terminator; the second fetches the
    // text. "/a.so" reports 12 bytes, so value grows to 6 characters and is then cut to 5. The
    // test for at least 2 bytes keeps size / 2 - 1 from wrapping below zero.
    if (RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size >= 2) {
        value.resize(size / 2);
        if (RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) !=
            ERROR_SUCCESS)
            value.clear();
        else
            value.resize(size / 2 - 1);
    }
    RegCloseKey(key);
    return Utf8FromUtf16(value);
}

}  // namespace

HRESULT classObjectFromRegistry(REFCLSID clsid, REFIID riid, void** ppv)
{
    *ppv = nullptr;
    const std::string path = serverPath(clsid);
    if (path.empty() || path.front() != '/')
        return REGDB_E_CLASSNOTREG;  // only absolute paths: never a search of the library path
    // Kept loaded: objects of the module may outlive any call here.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return CO_E_DLLNOTFOUND;
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
    auto getClassObject = reinterpret_cast<GetClassObject>(::dlsym(module, "DllGetClassObject"));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return getClassObject(clsid, riid, ppv);
}

}  // namespace nuv::com
