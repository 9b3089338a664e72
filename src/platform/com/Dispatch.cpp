#include "platform/com/Dispatch.h"

namespace nuv::com {

namespace detail {

// Parameter names are not known: only the member name can resolve.
HRESULT namesToIds(DISPID firstId, UINT count, DISPID* ids)
{
    ids[0] = firstId;
    for (UINT i = 1; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    return firstId != DISPID_UNKNOWN && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

}  // namespace detail

HRESULT dispatchGetIDsOfNames(const DispatchIndex& index, LPOLESTR* names, UINT count, DISPID* ids)
{
    if (!names || !ids)
        return E_POINTER;
    if (count == 0)
        return E_INVALIDARG;
    return detail::namesToIds(index.idOfName(names[0]), count, ids);
}

HRESULT checkNamedArguments(WORD kind, const DISPPARAMS* params)
{
    if (!params || params->cNamedArgs == 0)
        return S_OK;
    if (!params->rgdispidNamedArgs || params->cNamedArgs > params->cArgs)
        return E_INVALIDARG;
    const bool isPut = kind == DISPATCH_PROPERTYPUT || kind == DISPATCH_PROPERTYPUTREF;
    if (isPut && params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT)
        return S_OK;  // the value is rgvarg[0], the last parameter in reverse order
    return DISP_E_NONAMEDARGS;
}

}  // namespace nuv::com
