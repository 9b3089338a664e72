// IDispatch driven by one member table per interface.
//
// A table lists, for every member of an interface, its dispatch id, name,
// kind and the C++ member it calls:
//
//   static const nuv::com::DispatchMember<IASelection> kSelectionMembers[] = {
//       NUV_DISP_GET(1, IASelection, StartPos),
//       NUV_DISP_PUT(1, IASelection, StartPos),
//       NUV_DISP_GET(27, IASelection, FadeEnabled, VT_BOOL),
//       NUV_DISP_METHOD(56, IASelection, SetPos),
//   };
//
// and DispatchImpl implements GetIDsOfNames and Invoke from it.  The invoker
// is generated from the member's signature (see DispatchInvoke.h): value
// parameters are converted from the caller's VARIANTs, pointer parameters are
// out or in/out arguments, a trailing out-argument that the caller leaves out
// is the [retval] and lands in pVarResult, and property puts take their value
// from the DISPID_PROPERTYPUT named argument.
//
// VARIANT_BOOL and SHORT are the same C++ type, so a member cannot tell them
// apart by its signature.  Its 16-bit values travel as VT_I2 unless the entry
// names VT_BOOL as a fourth macro argument, as FadeEnabled does above; give it
// for every member whose 16-bit argument is a VARIANT_BOOL.
//
// The same tables describe the interfaces for the type library: each entry
// carries the automation type of every parameter, and where the defaults do
// not fit, its parameters' names and its help string:
//
//       NUV_DISP_METHOD(56, IASelection, SetPos).named("StartPos, EndPos"),
//       NUV_DISP_METHOD(12, IASelection, Save).named("bstrFileName").help("Save to XML file."),
#pragma once

#include <nuv/ComInterfaces.h>

#include "platform/com/DispatchIndex.h"
#include "platform/com/DispatchInvoke.h"  // invokeMember<&Iface::Member>, the argument marshalling

#include <span>

namespace nuv::com {

template <class Iface>
struct DispatchMember {
    DISPID id;
    const char* name;
    WORD kind;  // DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT or DISPATCH_PROPERTYPUTREF
    HRESULT (*invoke)(Iface* self, DISPPARAMS* params, VARIANT* result, UINT* argErr);
    std::span<const DispatchParam> params{};  // in C++ order
    // The parameters' names in C++ order, separated by ", "; null: "pVal" for
    // a lone out-parameter, "newVal" for the value of a put.
    const char* paramNames = nullptr;
    // The type library's help string; null: "property Name" or "method Name".
    const char* helpString = nullptr;
    // Whether a trailing out-parameter of a get or method is the [retval];
    // false where it is an in/out argument the caller passes.
    bool hasRetval = true;

    constexpr DispatchMember named(const char* names) const
    {
        DispatchMember copy = *this;
        copy.paramNames = names;
        return copy;
    }
    constexpr DispatchMember help(const char* text) const
    {
        DispatchMember copy = *this;
        copy.helpString = text;
        return copy;
    }
    constexpr DispatchMember noRetval() const
    {
        DispatchMember copy = *this;
        copy.hasRetval = false;
        return copy;
    }
};

}  // namespace nuv::com

#define NUV_DISP_ENTRY_(id, Iface, Name, kind, member, ...)                                    \
    ::nuv::com::DispatchMember<Iface>{id, #Name, kind,                                         \
                                      &::nuv::com::invokeMember<kind, member __VA_OPT__(, ) __VA_ARGS__>, \
                                      ::nuv::com::dispatchParams<member __VA_OPT__(, ) __VA_ARGS__>()}
#define NUV_DISP_METHOD(id, Iface, Name, ...) \
    NUV_DISP_ENTRY_(id, Iface, Name, DISPATCH_METHOD, &Iface::Name __VA_OPT__(, ) __VA_ARGS__)
#define NUV_DISP_GET(id, Iface, Name, ...) \
    NUV_DISP_ENTRY_(id, Iface, Name, DISPATCH_PROPERTYGET, &Iface::get_##Name __VA_OPT__(, ) __VA_ARGS__)
#define NUV_DISP_PUT(id, Iface, Name, ...) \
    NUV_DISP_ENTRY_(id, Iface, Name, DISPATCH_PROPERTYPUT, &Iface::put_##Name __VA_OPT__(, ) __VA_ARGS__)
#define NUV_DISP_PUTREF(id, Iface, Name, ...) \
    NUV_DISP_ENTRY_(id, Iface, Name, DISPATCH_PROPERTYPUTREF, &Iface::putref_##Name __VA_OPT__(, ) __VA_ARGS__)

namespace nuv::com {

// The index of a table, built once per table by the caller.
template <class Iface>
DispatchIndex makeDispatchIndex(std::span<const DispatchMember<Iface>> table);

// Looks up names case-insensitively; unknown names give DISP_E_UNKNOWNNAME
// with DISPID_UNKNOWN in their slot.  Parameter names are not known.
HRESULT dispatchGetIDsOfNames(const DispatchIndex& index, LPOLESTR* names, UINT count, DISPID* ids);
// Finds the entry for (id, flags) through the table's index and runs it;
// DISP_E_MEMBERNOTFOUND when none fits.
template <class Iface>
HRESULT dispatchInvoke(const DispatchIndex& index, std::span<const DispatchMember<Iface>> table, Iface* self,
                       DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                       UINT* argErr);

// Checks the named arguments of a call to an entry of this kind: only a
// property put may name its value, as DISPID_PROPERTYPUT.
HRESULT checkNamedArguments(WORD kind, const DISPPARAMS* params);

// The type information of an interface of this module's type library
// (TypeLibrary.cpp); TYPE_E_ELEMENTNOTFOUND when the library has none.
HRESULT typeInfoOfInterface(REFIID iid, ITypeInfo** typeInfo);
bool hasTypeInfo(REFIID iid);

// Implements the IDispatch members of Iface for Derived, which provides
//   static std::span<const DispatchMember<Iface>> dispatchTable();
// Base is Iface itself or a class derived from it that Derived builds on
// (a model class whose automation members Derived implements).
template <class Derived, class Iface, class Base = Iface>
class DispatchImpl : public Base {
public:
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    static const DispatchIndex& dispatchIndex();
};

}  // namespace nuv::com

#include "platform/com/DispatchImpl.inl"
