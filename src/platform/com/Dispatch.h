// IDispatch driven by one member table per interface.
//
// A table lists, for every member of an interface, its dispatch id, name,
// kind and the C++ member it calls:
//
//   static const nuv::com::DispatchMember<IASelection> kSelectionMembers[] = {
//       NUV_DISP_GET(1, IASelection, StartPos),
//       NUV_DISP_PUT(1, IASelection, StartPos),
//       NUV_DISP_METHOD(56, IASelection, SetPos),
//   };
//
// and DispatchImpl implements GetIDsOfNames and Invoke from it.  The invoker
// is generated from the member's signature: value parameters are converted
// from the caller's VARIANTs (VariantChangeType for scalars and BSTR,
// QueryInterface for interface pointers); pointer parameters are out or
// in/out arguments: when the caller passes them (VT_BYREF of the matching
// type) they are written through, and a trailing out-argument that the caller
// leaves out is the [retval] and lands in pVarResult.  Property puts take
// their value from the DISPID_PROPERTYPUT named argument.  The same tables
// feed the type library, so ids and names live in one place.
#pragma once

#include <nuv/ComInterfaces.h>

#include <span>

namespace nuv::com {

template <class Iface>
struct DispatchMember {
    DISPID id;
    const char* name;
    WORD kind;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or DISPATCH_PROPERTYPUTREF
    HRESULT (*invoke)(Iface* self, DISPPARAMS* params, VARIANT* result, UINT* argErr);
};

}  // namespace nuv::com

#include "platform/com/DispatchInvoke.h"  // invokeMember<&Iface::Member>, the argument marshalling

#define NUV_DISP_METHOD(id, Iface, Name) \
    ::nuv::com::DispatchMember<Iface>{id, #Name, DISPATCH_METHOD, &::nuv::com::invokeMember<&Iface::Name>}
#define NUV_DISP_GET(id, Iface, Name) \
    ::nuv::com::DispatchMember<Iface>{id, #Name, DISPATCH_PROPERTYGET, &::nuv::com::invokeMember<&Iface::get_##Name>}
#define NUV_DISP_PUT(id, Iface, Name) \
    ::nuv::com::DispatchMember<Iface>{id, #Name, DISPATCH_PROPERTYPUT, &::nuv::com::invokeMember<&Iface::put_##Name>}
#define NUV_DISP_PUTREF(id, Iface, Name) \
    ::nuv::com::DispatchMember<Iface>{id, #Name, DISPATCH_PROPERTYPUTREF, &::nuv::com::invokeMember<&Iface::putref_##Name>}

namespace nuv::com {

// Looks up names case-insensitively; unknown names give DISP_E_UNKNOWNNAME
// with DISPID_UNKNOWN in their slot.
template <class Iface>
HRESULT dispatchGetIDsOfNames(std::span<const DispatchMember<Iface>> table, LPOLESTR* names, UINT count, DISPID* ids);

// Finds the entry for (id, flags) and runs it; DISP_E_MEMBERNOTFOUND when none fits.
template <class Iface>
HRESULT dispatchInvoke(std::span<const DispatchMember<Iface>> table, Iface* self, DISPID id, WORD flags,
                       DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

// Implements the IDispatch members of Iface for Derived, which provides
//   static std::span<const DispatchMember<Iface>> dispatchTable();
template <class Derived, class Iface>
class DispatchImpl : public Iface {
public:
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
};

}  // namespace nuv::com

#include "platform/com/DispatchImpl.inl"
