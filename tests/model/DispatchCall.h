// Calls through IDispatch as a script host makes them.
#pragma once

#include "support/VariantValues.h"

#include <nuv/ComInterfaces.h>

#include <algorithm>
#include <vector>

namespace nuv::test {

// Invokes id with args in call order (Invoke takes them reversed); a put
// names its value DISPID_PROPERTYPUT.
inline HRESULT call(IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result)
{
    std::reverse(args.begin(), args.end());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    if (flags == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
}

}  // namespace nuv::test
