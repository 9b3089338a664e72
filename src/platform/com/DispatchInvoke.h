// The invoker behind a dispatch table entry: invokeMember<&Iface::Member>
// reads the caller's VARIANTs into the member's C++ parameters, calls it and
// hands out-values back.
//
// Arguments arrive in reverse order (rgvarg[cArgs - 1] is the first).  Per
// parameter type:
//   value   LONG, SHORT, BYTE, double, float, VARIANT_BOOL, OLE_COLOR, ULONG,
//           LONG_PTR, CY and LONG enumerations: converted from any scalar or
//           string; a 32-bit unsigned parameter also takes the bit pattern of
//           a negative VT_I4 (colours travel as VT_I4).  BSTR: borrowed for
//           the call (or converted into a temporary).  VARIANT: a copy with
//           references resolved, cleared after the call.  T*: QueryInterface
//           for T (empty, null and a null pointer give nullptr).  SAFEARRAY*:
//           borrowed from a VT_ARRAY argument.
//   P*      out or in/out.  Passed by reference (VT_BYREF of P's own type,
//           or VT_BYREF|VT_VARIANT), the argument is in/out for every type:
//           the member works on a local that starts from the caller's value
//           (a property get's starts empty: it only writes), and when the
//           member hands back another value, that value is stored in the
//           caller's variable and the value it replaced is freed, in that
//           order; a value the member left alone stays the caller's,
//           untouched.  Passed by value, a local starts from the value and is
//           discarded afterwards, unless it is the last parameter, whose
//           output is the result.  Trailing pointer parameters may be left
//           out; the last one is then the [retval] and its value goes to
//           pVarResult, which is written without freeing what it held.
// Values that go back to the caller (pVarResult, written-back variables) are
// the caller's to free; everything local is freed here.  Out-values are
// handed back only when the member succeeds, and its HRESULT is returned as
// is.
//
// Members of this library overwrite out and in/out strings, arrays, VARIANTs
// and interfaces without freeing what they received (the invoker does that),
// and hand back through an in/out argument only a value other than the one
// they received there.
#pragma once

#include <nuv/ComInterfaces.h>
#include <nuv/ComPtr.h>

#include "platform/com/DispatchOutArgs.h"

#include <array>
#include <span>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace nuv::com {

// One parameter of a member as the type library sees it.
struct DispatchParam {
    VARTYPE vt;      // VT_BYREF | type for pointer (out, in/out) parameters
    const IID* iid;  // the interface of VT_DISPATCH / VT_UNKNOWN parameters, else null
    bool isEnum;     // a 32-bit enumeration, passed as VT_I4
    const std::type_info* enumType = nullptr;  // that enumeration's C++ type
};

namespace detail {

// ---- parameter descriptions ----

template <class P, VARTYPE ShortVt>
constexpr DispatchParam describeParam()
{
    if constexpr (std::is_pointer_v<P> && !std::is_same_v<P, BSTR> && !std::is_same_v<P, SAFEARRAY*> &&
                  !isInterface<std::remove_pointer_t<P>>) {
        DispatchParam inner = describeParam<std::remove_pointer_t<P>, ShortVt>();
        inner.vt = static_cast<VARTYPE>(inner.vt | VT_BYREF);
        return inner;
    } else if constexpr (std::is_same_v<P, BSTR>) {
        return {VT_BSTR, nullptr, false};
    } else if constexpr (std::is_same_v<P, VARIANT>) {
        return {VT_VARIANT, nullptr, false};
    } else if constexpr (std::is_same_v<P, SAFEARRAY*>) {
        return {static_cast<VARTYPE>(VT_ARRAY | VT_UI1), nullptr, false};  // the surface's arrays are byte arrays
    } else if constexpr (std::is_pointer_v<P>) {
        using T = std::remove_pointer_t<P>;
        return {std::is_base_of_v<IDispatch, T> ? VT_DISPATCH : VT_UNKNOWN, &T::iid(), false};
    } else {
        static_assert(isScalar<P>, "parameter type without an automation form");
        if constexpr (std::is_enum_v<P>)
            return {scalarVt<P, ShortVt>(), nullptr, true, &typeid(P)};
        else
            return {scalarVt<P, ShortVt>(), nullptr, false};
    }
}

template <class Signature>
struct MemberTraits;

template <class C, class... P>
struct MemberTraits<HRESULT (C::*)(P...)> {
    using Class = C;
    static constexpr std::size_t arity = sizeof...(P);

    template <VARTYPE ShortVt>
    static constexpr std::array<DispatchParam, sizeof...(P)> params{describeParam<P, ShortVt>()...};

    template <auto Member, VARTYPE ShortVt, bool OutArgsRead, std::size_t... I>
    static HRESULT invoke(C* self, DISPPARAMS* dispParams, VARIANT* result, UINT* argErr, std::index_sequence<I...>)
    {
        (void)argErr;  // unused by members without parameters
        constexpr UINT count = sizeof...(P);
        const UINT given = dispParams ? dispParams->cArgs : 0;
        if (given > count)
            return DISP_E_BADPARAMCOUNT;
        if (given && !dispParams->rgvarg)
            return E_INVALIDARG;
        constexpr bool out[] = {Arg<P, ShortVt>::isOut..., true};
        for (UINT i = given; i < count; ++i)
            if (!out[i])
                return DISP_E_PARAMNOTOPTIONAL;

        std::tuple<Arg<P, ShortVt>...> args;
        HRESULT hr = S_OK;
        const bool loaded = (load<OutArgsRead>(std::get<I>(args), I, dispParams, given, hr, argErr) && ...);
        if (!loaded)
            return hr;
        const HRESULT called = (self->*Member)(std::get<I>(args).get()...);
        (std::get<I>(args).finish(SUCCEEDED(called), I + 1 == count ? result : nullptr), ...);
        return called;
    }

private:
    template <bool OutArgsRead, class A>
    static bool load(A& arg, std::size_t index, DISPPARAMS* dispParams, UINT given, HRESULT& hr, UINT* argErr)
    {
        VARIANT* variant = index < given ? &dispParams->rgvarg[given - 1 - index] : nullptr;
        if (variant && isMissing(*variant)) {
            if (!A::isOut) {
                hr = DISP_E_PARAMNOTOPTIONAL;
                if (argErr)
                    *argErr = static_cast<UINT>(given - 1 - index);
                return false;
            }
            variant = nullptr;
        }
        if constexpr (A::isOut)
            hr = arg.load(variant, OutArgsRead);
        else
            hr = arg.load(variant);
        if (SUCCEEDED(hr))
            return true;
        if (argErr)
            *argErr = static_cast<UINT>(given - 1 - index);
        return false;
    }
};

}  // namespace detail

// The invoker of one member: Member is a pointer to a member function
// `HRESULT (Iface::*)(Params...)`.  ShortVt is VT_BOOL for members whose
// 16-bit values are VARIANT_BOOLs.  A property get only writes its pointer
// parameters, so Kind DISPATCH_PROPERTYGET starts them empty; any other kind
// starts them from the caller's values (in/out).
template <WORD Kind, auto Member, VARTYPE ShortVt = VT_I2>
HRESULT invokeMember(typename detail::MemberTraits<decltype(Member)>::Class* self, DISPPARAMS* params,
                     VARIANT* result, UINT* argErr)
{
    using Traits = detail::MemberTraits<decltype(Member)>;
    return Traits::template invoke<Member, ShortVt, Kind != DISPATCH_PROPERTYGET>(
        self, params, result, argErr, std::make_index_sequence<Traits::arity>{});
}

// The automation types of a member's parameters, in C++ order.
template <auto Member, VARTYPE ShortVt = VT_I2>
constexpr std::span<const DispatchParam> dispatchParams()
{
    using Traits = detail::MemberTraits<decltype(Member)>;
    return std::span<const DispatchParam>(Traits::template params<ShortVt>);
}

}  // namespace nuv::com
