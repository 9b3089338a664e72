// Scalar parameters of the dispatch invoker: the VARTYPE each C++ type
// travels as, conversion from a caller's VARIANT and storage back into one.
#pragma once

#include <nuv/ComInterfaces.h>

#include "platform/com/DispatchArgs.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace nuv::com::detail {

// True for IUnknown itself and for class types derived from it; a pointer type gives false, so
// callers test the pointee.
template <class T>
inline constexpr bool isInterface = std::is_class_v<T> && std::is_base_of_v<IUnknown, T>;
// The comparisons are exact, so bool and OLECHAR are kept out although both count as arithmetic
// types. Enums and CY are let in by name because is_arithmetic_v is false for them.
template <class T>
inline constexpr bool isScalar =
    (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, OLECHAR>) || std::is_enum_v<T> ||
    std::is_same_v<T, CY>;

// Chooses by signedness and size rather than by type name, so two different C++ types of the same
// shape share one VARTYPE: a 2-byte unsigned type gives VT_UI2. A size other than 1, 2 or 4 falls
// through to the 8-byte type.
template <class T>
constexpr VARTYPE integerVt()
{
    if constexpr (std::is_signed_v<T>)
        return sizeof(T) == 1 ? VT_I1 : sizeof(T) == 2 ? VT_I2 : sizeof(T) == 4 ? VT_I4 : VT_I8;
    else
        return sizeof(T) == 1 ? VT_UI1 : sizeof(T) == 2 ? VT_UI2 : sizeof(T) == 4 ? VT_UI4 : VT_UI8;
}

// The VARTYPE a scalar parameter travels as.  ShortVt is VT_BOOL for members
// whose 16-bit values are VARIANT_BOOLs.
template <class T, VARTYPE ShortVt>
constexpr VARTYPE scalarVt()
{
    // An enum is resolved through its underlying type, so one based on a 16-bit signed type
    // follows ShortVt as well. With ShortVt as VT_BOOL, a short travels as VT_BOOL while an
    // unsigned short still gives VT_UI2.
    if constexpr (std::is_enum_v<T>)
        return scalarVt<std::underlying_type_t<T>, ShortVt>();
    else if constexpr (std::is_same_v<T, CY>)
        return VT_CY;
    else if constexpr (std::is_floating_point_v<T>)
        return sizeof(T) == sizeof(float) ? VT_R4 : VT_R8;
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 2)
        return ShortVt;
    else
        return integerVt<T>();
}

// Referenced storage a scalar out-parameter may be written through.
template <class T, VARTYPE ShortVt>
constexpr bool acceptsReference(VARTYPE vt)
{
    if constexpr (std::is_enum_v<T>) {
        return acceptsReference<std::underlying_type_t<T>, ShortVt>(vt);
    } else if constexpr (std::is_same_v<T, CY> || std::is_floating_point_v<T>) {
        // A DATE is stored as a double, so a double may be written through it; a float may not,
        // since the width differs.
        return vt == scalarVt<T, ShortVt>() || (std::is_same_v<T, double> && vt == VT_DATE);
    } else if constexpr (std::is_signed_v<T> && sizeof(T) == 2) {
        // Both types have 16-bit storage, so either is accepted whatever ShortVt says.
        return vt == VT_I2 || vt == VT_BOOL;
    } else if constexpr (std::is_signed_v<T> && sizeof(T) == 4) {
        return vt == VT_I4 || vt == VT_INT;
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 4) {
        // The signed types are accepted too because the storage has the same width and the bit
        // pattern survives.
        return vt == VT_UI4 || vt == VT_UINT || vt == VT_I4 || vt == VT_INT;
    } else {
        return vt == scalarVt<T, ShortVt>();
    }
}

// Reads the value into an int64_t, directly or through a conversion to VT_I8, then checks it
// against the range of T. On failure, out is left untouched.
template <class T>
HRESULT toInteger(const VARIANT& view, T& out)
{
    int64_t value = 0;
    bool overflow = false;
    // Values from 2^63 upwards do not fit the int64_t used below, so VT_UI8 is passed straight to
    // an unsigned 64-bit target.
    if constexpr (std::is_same_v<T, uint64_t> || std::is_same_v<T, unsigned long long>) {
        if (view.vt == VT_UI8) {
            out = static_cast<T>(view.ullVal);
            return S_OK;
        }
    }
    if (!integerOf(view, value, overflow)) {
        VARIANT converted;
        const HRESULT hr = convert(view, VT_I8, converted);
        if (FAILED(hr))
            return hr;
        value = converted.llVal;
    } else if (overflow) {
        return DISP_E_TYPEMISMATCH;
    }
    // Accepts -2147483648 to 4294967295; the final cast then turns -1 into 0xFFFFFFFF.
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 4) {
        // Colours and other 32-bit patterns are commonly passed as a negative VT_I4.
        if (value < std::numeric_limits<int32_t>::min() || value > static_cast<int64_t>(UINT32_MAX))
            return DISP_E_TYPEMISMATCH;
    } else if constexpr (std::is_unsigned_v<T>) {
        // The sign is tested first because -1 cast to uint64_t equals the maximum of a 64-bit T
        // and would pass the second test. For an 8-bit T, 255 passes and 256 is refused.
        if (value < 0 || static_cast<uint64_t>(value) > std::numeric_limits<T>::max())
            return DISP_E_TYPEMISMATCH;
    } else {
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
            return DISP_E_TYPEMISMATCH;
    }
    out = static_cast<T>(value);
    return S_OK;
}

// Takes reals and integers directly and leaves the remaining types to convert. A double headed for
// a float also goes through convert, so that a failure there is reported instead of being hidden
// by a plain cast.
template <class T>
HRESULT toReal(const VARIANT& view, T& out)
{
    int64_t integer = 0;
    bool overflow = false;
    if (view.vt == VT_R8 || view.vt == VT_DATE) {
        if constexpr (std::is_same_v<T, double>) {
            out = view.dblVal;
            return S_OK;
        }
    } else if (view.vt == VT_R4) {
        out = static_cast<T>(view.fltVal);
        return S_OK;
    } else if (integerOf(view, integer, overflow) && !overflow) {
        // Large integers are rounded to the nearest representable value: a float holds 16777217 as
        // 16777216.
        out = static_cast<T>(integer);
        return S_OK;
    }
    constexpr VARTYPE vt = std::is_same_v<T, float> ? VT_R4 : VT_R8;
    VARIANT converted;
    const HRESULT hr = convert(view, vt, converted);
    if (FAILED(hr))
        return hr;
    if constexpr (std::is_same_v<T, float>)
        out = converted.fltVal;
    else
        out = converted.dblVal;
    return S_OK;
}

// A CY counts ten-thousandths, so 2.5 becomes 25000. A VT_CY source is copied as it is, which
// avoids the rounding of a trip through double.
inline HRESULT toCurrency(const VARIANT& view, CY& out)
{
    if (view.vt == VT_CY) {
        out = view.cyVal;
        return S_OK;
    }
    double value = 0;
    const HRESULT hr = toReal(view, value);
    if (FAILED(hr))
        return hr;
    const double scaled = std::nearbyint(value * 10000.0);
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The bounds lie just inside the int64 range, which keeps the cast below defined.
    if (!(scaled >= -9.2e18 && scaled <= 9.2e18))
        return DISP_E_TYPEMISMATCH;
    out.int64 = static_cast<LONGLONG>(scaled);
    return S_OK;
}

template <class T, VARTYPE ShortVt>
HRESULT toScalar(const VARIANT& view, T& out)
{
    if constexpr (std::is_enum_v<T>) {
        // Converted through the underlying type and assigned on success alone. The value is not
        // checked against the enumerators.
        std::underlying_type_t<T> value{};
        const HRESULT hr = toScalar<std::underlying_type_t<T>, ShortVt>(view, value);
        if (SUCCEEDED(hr))
            out = static_cast<T>(value);
        return hr;
    } else if constexpr (std::is_same_v<T, CY>) {
        return toCurrency(view, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        return toReal(view, out);
    } else {
        HRESULT hr = toInteger(view, out);
        // For VARIANT_BOOL parameters a failed number conversion gets a second try as VT_BOOL.
        // That covers text, and also numbers outside the 16-bit range such as 70000. A number that
        // fits is kept as it is, so 1 stays 1 and does not become VARIANT_TRUE. Running out of
        // memory is reported without a retry.
        if constexpr (std::is_signed_v<T> && sizeof(T) == 2 && ShortVt == VT_BOOL) {
            if (FAILED(hr) && hr != E_OUTOFMEMORY) {  // "True", "False"
                VARIANT converted;
                hr = convert(view, VT_BOOL, converted);
                if (SUCCEEDED(hr))
                    out = converted.boolVal;
            }
        }
        return hr;
    }
}

// Writes a scalar into storage of the (accepted) type vt.
template <class T>
void storeScalar(VARTYPE vt, void* storage, T value)
{
    // Integers are widened to int64_t, so an unsigned 64-bit value above the signed maximum passes
    // as a negative number with the same bits. A CY is copied without looking at vt.
    if constexpr (std::is_enum_v<T>)
        storeInteger(vt, storage, static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)));
    else if constexpr (std::is_same_v<T, CY>)
        std::memcpy(storage, &value, sizeof(CY));
    else if constexpr (std::is_floating_point_v<T>)
        storeReal(vt, storage, static_cast<double>(value));
    else
        storeInteger(vt, storage, static_cast<int64_t>(value));
}

// Overwrites v without clearing it, so v must not own a string or an object. The type stored in
// v.vt is the one passed to storeScalar, which keeps tag and value in step.
template <class T, VARTYPE ShortVt>
void setScalar(VARIANT& v, T value)
{
    v.vt = scalarVt<T, ShortVt>();
    storeScalar(v.vt, scalarField(v), value);
}

// An interface pointer with a reference of its own, as a VARIANT.

}  // namespace nuv::com::detail
