// CoInitialize and friends: a per-thread count only.  Nothing in this layer
// needs them, so objects work on threads that never call them; hosts and the
// import threads call them as they would on the platform.
#include <nuv/ComInterfaces.h>

namespace {
thread_local unsigned t_initializeCount = 0;
}

HRESULT CoInitialize(void* pvReserved)
{
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

HRESULT CoInitializeEx(void*, DWORD)
{
    return t_initializeCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    if (t_initializeCount > 0)
        --t_initializeCount;
}
