// The component server's exported entry points, with C linkage and the
// platform's signatures: a host that loads libnuvtimelines.so with dlopen
// finds them by name.
#pragma once

#include <nuv/ComInterfaces.h>

using HINSTANCE = void*;
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

extern "C" {

// Runs from the module's constructor and destructor; FALSE on attach when start-up failed.
NUV_API BOOL DllMain(HINSTANCE hinstDLL, DWORD fdwReason, void* lpvReserved);

// The class object (IClassFactory) of one of the seven classes; CLASS_E_CLASSNOTAVAILABLE otherwise.
NUV_API HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
// S_OK when no object of the module is alive, else S_FALSE.
NUV_API HRESULT DllCanUnloadNow();
// Writes the registration of the classes, the application id and the type
// library into the registry file (ComponentRegistry.h), in one atomic update.
NUV_API HRESULT DllRegisterServer();
// Removes what DllRegisterServer wrote; S_OK, writing nothing, when it is not there.
NUV_API HRESULT DllUnregisterServer();

}
