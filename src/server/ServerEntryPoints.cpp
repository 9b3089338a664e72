// The exported entry points of the in-process server that hand out class
// objects and tell when the module may be unloaded, and the module's
// start-up, run from the loader as DllMain would be.
#include "server/ServerClasses.h"

#include "platform/com/ComObject.h"
#include "platform/com/ModulePath.h"

#include <nuv/ComponentRegistry.h>

#include <atomic>

namespace nuv::server {
namespace {

std::atomic<bool> g_started{false};

// Start-up: the module must know where it was loaded from (registration
// writes that path).
bool startModule() { return !com::modulePath().empty(); }

__attribute__((constructor)) void onLoad() { (void)DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr); }
__attribute__((destructor)) void onUnload() { (void)DllMain(nullptr, DLL_PROCESS_DETACH, nullptr); }

}  // namespace
}  // namespace nuv::server

BOOL DllMain(HINSTANCE, DWORD fdwReason, void*)
{
    if (fdwReason == DLL_PROCESS_ATTACH) {
        const bool started = nuv::server::startModule();
        nuv::server::g_started.store(started);
        return started ? TRUE : FALSE;
    }
    if (fdwReason == DLL_PROCESS_DETACH)
        nuv::server::g_started.store(false);
    return TRUE;
}

HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!nuv::server::findServerClass(rclsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    return CoGetClassObject(rclsid, CLSCTX_INPROC_SERVER, nullptr, riid, ppv);
}

HRESULT DllCanUnloadNow()
{
    return nuv::com::liveObjectCount().load() == 0 ? S_OK : S_FALSE;
}
