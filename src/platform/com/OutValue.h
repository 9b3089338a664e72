// Writing a value to a caller's out-argument.
#pragma once

#include <nuv/ComInterfaces.h>

namespace nuv::com {

// *out = value, or E_POINTER for a null out-argument.
template <class T>
HRESULT writeOut(const T& value, T* out)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

}  // namespace nuv::com
