// Classes of other in-process servers, found through the registry:
// CLSID\{clsid}\InprocServer32 names the module, which is loaded (and kept
// loaded) and asked for the class object through its DllGetClassObject.
#pragma once

#include <nuv/ComInterfaces.h>

namespace nuv::com {

// REGDB_E_CLASSNOTREG when the registry names no server for the class,
// CO_E_DLLNOTFOUND when its module cannot be loaded, CO_E_ERRORINDLL when
// it has no DllGetClassObject; otherwise what that returns.
HRESULT classObjectFromRegistry(REFCLSID clsid, REFIID riid, void** ppv);

}  // namespace nuv::com
