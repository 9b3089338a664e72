// Template definitions of Dispatch.h.
#pragma once

#include "platform/com/ExceptionTranslation.h"

#include <vector>

namespace nuv::com {

template <class Iface>
DispatchIndex makeDispatchIndex(std::span<const DispatchMember<Iface>> table)
{
    std::vector<DispatchIndex::Key> keys;
    keys.reserve(table.size());
    for (const auto& member : table)
        keys.push_back({member.id, member.name, member.kind});
    return DispatchIndex(keys);
}

namespace detail {

HRESULT namesToIds(DISPID firstId, UINT count, DISPID* ids);

template <class Iface>
HRESULT runEntry(const DispatchMember<Iface>& entry, Iface* self, DISPPARAMS* params, VARIANT* result, UINT* argErr)
{
    const HRESULT hr = checkNamedArguments(entry.kind, params);
    if (FAILED(hr))
        return hr;
    return entry.invoke(self, params, result, argErr);
}

}  // namespace detail

template <class Iface>
HRESULT dispatchInvoke(const DispatchIndex& index, std::span<const DispatchMember<Iface>> table, Iface* self,
                       DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                       UINT* argErr)
{
    const std::ptrdiff_t position = index.find(id, flags);
    if (position < 0 || static_cast<std::size_t>(position) >= table.size())
        return DISP_E_MEMBERNOTFOUND;
    return detail::runEntry(table[position], self, params, result, argErr);
}

// ---- DispatchImpl ----

template <class Derived, class Iface, class Base>
const DispatchIndex& DispatchImpl<Derived, Iface, Base>::dispatchIndex()
{
    static const DispatchIndex index = makeDispatchIndex<Iface>(Derived::dispatchTable());
    return index;
}

template <class Derived, class Iface, class Base>
HRESULT DispatchImpl<Derived, Iface, Base>::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = hasTypeInfo(Iface::iid()) ? 1 : 0;
    return S_OK;
}

template <class Derived, class Iface, class Base>
HRESULT DispatchImpl<Derived, Iface, Base>::GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_POINTER;
    *ppTInfo = nullptr;
    if (iTInfo != 0)
        return DISP_E_BADINDEX;
    return typeInfoOfInterface(Iface::iid(), ppTInfo);
}

template <class Derived, class Iface, class Base>
HRESULT DispatchImpl<Derived, Iface, Base>::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID,
                                                     DISPID* rgDispId)
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    return guardedCall([&] { return dispatchGetIDsOfNames(dispatchIndex(), rgszNames, cNames, rgDispId); });
}

template <class Derived, class Iface, class Base>
HRESULT DispatchImpl<Derived, Iface, Base>::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags,
                                              DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                              UINT* puArgErr)
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    // Whatever a member or the argument conversion throws ends here.
    return guardedCall([&] {
        return dispatchInvoke<Iface>(dispatchIndex(), Derived::dispatchTable(), static_cast<Iface*>(this),
                                     dispIdMember, wFlags, pDispParams, pVarResult, pExcepInfo, puArgErr);
    });
}

}  // namespace nuv::com
