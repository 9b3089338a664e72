// The component server's exported entry points, with C linkage and the
// platform's signatures: a host that loads libnuvtimelines.so with dlopen
// finds them by name.
#pragma once

#include <nuv/ComInterfaces.h>

extern "C" {

// The class object (IClassFactory) of one of the creatable classes.
NUV_API HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
// S_OK when no object of the module is alive, else S_FALSE.
NUV_API HRESULT DllCanUnloadNow();

}
