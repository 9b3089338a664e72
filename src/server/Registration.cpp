// DllRegisterServer and DllUnregisterServer: the application id, every
// class's tree and the type library, written into the registry file in one
// atomic update.
//
// Key kinds, as the registration scripts of the platform mark them:
//   NoRemove     roots (CLSID, AppID, TypeLib, Interface): created when
//                missing, never deleted;
//   ForceRemove  deleted whole and written again on registration, deleted
//                on unregistration;
//   ordinary     written over on registration (what else they hold stays),
//                deleted on unregistration.
#include "server/ServerClasses.h"

#include "platform/com/ModulePath.h"
#include "platform/com/RegistryFile.h"
#include "platform/com/TypeDescription.h"

#include <nuv/BstrUtf8.h>
#include <nuv/ComponentRegistry.h>
#include <nuv/TypeLibInterfaces.h>

#include <string>

namespace nuv::server {
namespace {

using com::RegistryKey;

// Just the display name under the AppID key. The subkey named after the module file is spelled out
// separately in registerAppId and unregisterEverything.
constexpr const char16_t* kProjectName = u"NuvAudioTimeLines";
// The subkey of a class id in which COM looks for the path of an in-process server.
constexpr const char16_t* kModuleType = u"InprocServer32";
// The automation marshaler, the proxy of every dual interface.
constexpr const char16_t* kDualProxy = u"{00020424-0000-0000-C000-000000000046}";

// The class table and the library description hold narrow UTF-8 strings, while the registry tree
// takes UTF-16.
std::u16string text(const char* utf8) { return Utf16FromUtf8(utf8); }

std::u16string guidText(REFGUID guid)
{
    // The braced text form of a GUID has 38 characters, 39 with the terminating null, so 40 is
    // enough and the call cannot fail for lack of room.
    OLECHAR buffer[40];
    StringFromGUID2(guid, buffer, 40);
    return buffer;
}

// The placeholders of the registration scripts.
struct Replacements {
    std::u16string module;      // %MODULE%
    std::u16string moduleGuid;  // %MODULEGUID%: the type library
    std::u16string appId;       // %APPID%: equals the type library's id
};

// A ForceRemove key: whatever was there goes.
RegistryKey& forceRemoveKey(RegistryKey& parent, std::u16string_view name)
{
    // Removing first drops the old subkeys and values, so nothing stale survives a new
    // registration. The key returned is empty: its default value has to be set afterwards, and a
    // reference taken to the old key must not be used any more.
    parent.removeChild(name);
    return parent.ensureChild(name);
}

// The empty name addresses the key's default value. Other values and subkeys already there are
// kept. Returning the key lets callers set a further value on it or nest a subkey in it.
RegistryKey& keyWithDefault(RegistryKey& parent, std::u16string_view name, std::u16string_view value)
{
    RegistryKey& key = parent.ensureChild(name);
    key.setValue(u"", value);
    return key;
}

void registerAppId(RegistryKey& root, const Replacements& r)
{
    RegistryKey& appIds = root.ensureChild(u"AppID");  // NoRemove
    // Two entries that lead to each other: the id carries the project name, and the module's file
    // name carries the id in its AppID value.
    keyWithDefault(appIds, r.appId, kProjectName);
    appIds.ensureChild(u"NuvAudioTimeLines.DLL").setValue(u"AppID", r.appId);
}

void registerClass(RegistryKey& root, const ServerClass& c, const Replacements& r)
{
    const std::u16string clsid = guidText(*c.clsid);
    const std::u16string friendly = text(c.friendlyName);
    const std::u16string independent = text(c.versionIndependentProgId);
    // For example, NuvAudioTimeLine.ATimeLines becomes NuvAudioTimeLine.ATimeLines.1.
    // unregisterEverything builds the name in the same way, so the suffix must change in both
    // places.
    const std::u16string progId = independent + u".1";

    RegistryKey& versioned = keyWithDefault(root, progId, friendly);
    keyWithDefault(versioned, u"CLSID", clsid);

    // Both program ids lead straight to the class id; the version-independent one also names the
    // current version through CurVer.
    RegistryKey& current = keyWithDefault(root, independent, friendly);
    keyWithDefault(current, u"CLSID", clsid);
    keyWithDefault(current, u"CurVer", progId);

    RegistryKey& classes = root.ensureChild(u"CLSID");  // NoRemove
    // This has to come before the writes below, since it empties the class's key.
    RegistryKey& key = forceRemoveKey(classes, clsid);
    key.setValue(u"", friendly);
    keyWithDefault(key, u"ProgID", progId);
    keyWithDefault(key, u"VersionIndependentProgID", independent);
    // Six of the seven classes get this marker; the control gets the Control key further down
    // instead.
    if (!c.isControl)
        forceRemoveKey(key, u"Programmable");
    // The second value goes on the same key as the module path. It tells COM to create the objects
    // in a single-threaded apartment.
    keyWithDefault(key, kModuleType, r.module).setValue(u"ThreadingModel", u"apartment");
    if (c.isControl) {
        forceRemoveKey(key, u"Control");
        forceRemoveKey(key, u"ToolboxBitmap32").setValue(u"", r.module + u", 1");
        // The inner call returns the MiscStatus key itself, so the result is MiscStatus = 0 with a
        // subkey 1 = 131473.
        keyWithDefault(keyWithDefault(key, u"MiscStatus", u"0"), u"1", u"131473");
    }
    key.setValue(u"AppID", r.appId);
    keyWithDefault(key, u"TypeLib", r.moduleGuid);
    if (c.isControl)
        keyWithDefault(key, u"Version", u"1.0");
}

// What registering the type library writes: the library's key and one key
// per interface naming the library and the automation proxy.
HRESULT registerTypeLibrary(RegistryKey& root, const Replacements& r)
{
    ITypeLib* library = nullptr;
    const std::u16string module = r.module;
    // Loading serves as a check that the module yields a type library; the object is released at
    // once and the keys are written from the description. On failure none of the library's keys
    // have been written, and the error becomes the result of the whole update.
    if (const HRESULT hr = LoadTypeLib(module.c_str(), &library); FAILED(hr))
        return hr;
    library->Release();
    const com::LibraryDescription* description = com::libraryDescription();
    if (!description)
        return TYPE_E_CANTLOADLIBRARY;

    // Only the 1.0 branch is written, so other versions registered under the same library id stay
    // as they are.
    RegistryKey& version = root.ensureChild(u"TypeLib").ensureChild(r.moduleGuid).ensureChild(u"1.0");
    version.setValue(u"", text(description->help.c_str()));
    keyWithDefault(version, u"FLAGS", u"0");
    const std::u16string folder = Utf16FromUtf8(com::modulePath().parent_path().string());
    keyWithDefault(version, u"HELPDIR", folder);
    keyWithDefault(version.ensureChild(u"0"), u"win32", r.module);

    RegistryKey& interfaces = root.ensureChild(u"Interface");  // NoRemove
    for (const com::InterfaceDescription& iface : description->interfaces) {
        RegistryKey& key = forceRemoveKey(interfaces, guidText(iface.iid));
        key.setValue(u"", text(iface.name.c_str()));
        keyWithDefault(key, u"ProxyStubClsid32", kDualProxy);
        keyWithDefault(key, u"TypeLib", r.moduleGuid).setValue(u"Version", u"1.0");
    }
    return S_OK;
}

// Deletes parent\name; true when it was there.
bool removeKey(RegistryKey& parent, std::u16string_view name) { return parent.removeChild(name); }

// Looks keys up with child and not ensureChild, so unregistering does not create missing roots.
// The result tells whether something was found and removed, which DllUnregisterServer turns into
// S_OK or S_FALSE.
bool unregisterEverything(RegistryKey& root, const Replacements& r)
{
    bool changed = false;
    // Null when no class was ever registered. The pointer is kept while program ids are removed
    // from the root, so it relies on a removal leaving the sibling keys in place.
    RegistryKey* classes = root.child(u"CLSID");
    for (const ServerClass& c : serverClasses()) {
        const std::u16string independent = text(c.versionIndependentProgId);
        // The |= operator does not short-circuit, so the removal runs even when changed is already
        // true. Writing changed || removeKey(...) would stop after the first hit.
        changed |= removeKey(root, independent + u".1");
        changed |= removeKey(root, independent);
        if (classes)
            changed |= removeKey(*classes, guidText(*c.clsid));
    }
    if (RegistryKey* libraries = root.child(u"TypeLib")) {
        if (RegistryKey* library = libraries->child(r.moduleGuid)) {
            // Takes away this version alone; the library's own key goes only when no other version
            // or value is left in it.
            changed |= removeKey(*library, u"1.0");
            if (library->empty())
                removeKey(*libraries, r.moduleGuid);
        }
    }
    // The interface ids are known from the description alone, so without one their keys stay in
    // place.
    if (const com::LibraryDescription* description = com::libraryDescription()) {
        if (RegistryKey* interfaces = root.child(u"Interface"))
            for (const com::InterfaceDescription& iface : description->interfaces)
                changed |= removeKey(*interfaces, guidText(iface.iid));
    }
    if (RegistryKey* appIds = root.child(u"AppID")) {
        changed |= removeKey(*appIds, r.appId);
        changed |= removeKey(*appIds, u"NuvAudioTimeLines.DLL");
    }
    return changed;
}

HRESULT replacements(Replacements& r)
{
    const std::filesystem::path module = com::modulePath();
    // Without a path there is nothing to register, so the caller stops here, before the registry
    // file is touched.
    if (module.empty())
        return E_UNEXPECTED;
    r.module = Utf16FromUtf8(module.string());
    r.moduleGuid = guidText(LIBID_NuvAudioTimeLines);
    r.appId = r.moduleGuid;
    return S_OK;
}

}  // namespace
}  // namespace nuv::server

HRESULT DllRegisterServer()
{
    nuv::server::Replacements r;
    if (const HRESULT hr = nuv::server::replacements(r); FAILED(hr))
        return hr;
    // The type library comes last because its HRESULT is the one step result that can fail the
    // update; the steps before it return nothing.
    return nuv::com::updateRegistry(nuv::com::registryFilePath(), [&](nuv::com::RegistryKey& root) {
        nuv::server::registerAppId(root, r);
        for (const nuv::server::ServerClass& c : nuv::server::serverClasses())
            nuv::server::registerClass(root, c, r);
        return nuv::server::registerTypeLibrary(root, r);
    });
}

HRESULT DllUnregisterServer()
{
    nuv::server::Replacements r;
    if (const HRESULT hr = nuv::server::replacements(r); FAILED(hr))
        return hr;
    return nuv::com::updateRegistry(nuv::com::registryFilePath(), [&](nuv::com::RegistryKey& root) {
        // S_FALSE is still a success code: unregistering twice is not an error, it just reports
        // that nothing was there.
        return nuv::server::unregisterEverything(root, r) ? S_OK : S_FALSE;
    });
}
