// LoadTypeLib and LoadRegTypeLib: this module carries one library, built
// from its description; a path names it when it is the module itself or the
// module's name with the extension ".tlb" beside it.
#include "platform/com/ModulePath.h"
#include "platform/com/RegistryFile.h"
#include "platform/com/TypeLibrary.h"

#include <nuv/BstrUtf8.h>
#include <nuv/ComponentRegistry.h>

namespace nuv::com {
namespace {

bool namesThisModule(const std::filesystem::path& path)
{
    const std::filesystem::path module = modulePath();
    if (module.empty())
        return false;
    std::error_code error;
    if (std::filesystem::equivalent(path, module, error))
        return true;
    std::filesystem::path beside = module;
    beside.replace_extension(".tlb");
    return path.extension() == ".tlb" && path.lexically_normal() == beside.lexically_normal();
}

HRESULT giveLibrary(ITypeLib** pptlib)
{
    const LibraryDescription* description = libraryDescription();
    if (!description)
        return TYPE_E_CANTLOADLIBRARY;
    auto library = TypeLibrary::create(*description);
    if (!library)
        return E_OUTOFMEMORY;
    *pptlib = library.detach();
    return S_OK;
}

}  // namespace
}  // namespace nuv::com

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib)
{
    if (!pptlib)
        return E_INVALIDARG;
    *pptlib = nullptr;
    if (!szFile || !*szFile)
        return E_INVALIDARG;
    if (!nuv::com::namesThisModule(std::filesystem::path(nuv::Utf8FromUtf16(szFile))))
        return TYPE_E_CANTLOADLIBRARY;
    return nuv::com::giveLibrary(pptlib);
}

// The library must be registered (TypeLib\{id}\major.minor in the registry)
// and be this module's.
HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID, ITypeLib** pptlib)
{
    if (!pptlib)
        return E_INVALIDARG;
    *pptlib = nullptr;
    const nuv::com::LibraryDescription* description = nuv::com::libraryDescription();
    if (!description || !(description->libid == rguid) || wVerMajor != description->majorVersion ||
        wVerMinor > description->minorVersion)
        return TYPE_E_LIBNOTREGISTERED;
    OLECHAR id[40];
    StringFromGUID2(rguid, id, 40);
    const std::u16string path = u"TypeLib\\" + std::u16string(id) + u"\\" +
                                nuv::Utf16FromUtf8(std::to_string(description->majorVersion) + "." +
                                                   std::to_string(description->minorVersion));
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return TYPE_E_LIBNOTREGISTERED;
    RegCloseKey(key);
    return nuv::com::giveLibrary(pptlib);
}
