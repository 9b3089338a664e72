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
//   P*      out or in/out.  Passed as VT_BYREF of P's own type, the caller's
//           storage is used directly (scalars are written back to it); as
//           VT_BYREF|VT_VARIANT, a local starts from the referenced value and
//           is written back into that VARIANT; passed by value, a local starts
//           from the value and is discarded afterwards, unless it is the last
//           parameter, whose output is the result.  Trailing pointer
//           parameters may be left out; the last one is then the [retval]
//           and its value goes to pVarResult (freed when that is null).
// Values that go back to the caller (pVarResult, written-back VARIANTs) are
// the caller's to free; everything local is freed here.  Out-values are
// handed back only when the member succeeds, and its HRESULT is returned as
// is.
//
// Members of this library overwrite in/out strings, arrays and interfaces
// without freeing what they received (the caller keeps that), so a local
// that starts from the caller's value borrows it, and a member that puts a
// new value in its place hands that new value over.
#pragma once

#include <nuv/ComInterfaces.h>
#include <nuv/ComPtr.h>

#include "platform/com/DispatchArgs.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

namespace nuv::com {

// One parameter of a member as the type library sees it.
struct DispatchParam {
    VARTYPE vt;      // VT_BYREF | type for pointer (out, in/out) parameters
    const IID* iid;  // the interface of VT_DISPATCH / VT_UNKNOWN parameters, else null
    bool isEnum;     // a 32-bit enumeration, passed as VT_I4
};

namespace detail {

template <class T>
inline constexpr bool isInterface = std::is_class_v<T> && std::is_base_of_v<IUnknown, T>;
template <class T>
inline constexpr bool isScalar =
    (std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, OLECHAR>) || std::is_enum_v<T> ||
    std::is_same_v<T, CY>;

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
        return vt == scalarVt<T, ShortVt>() || (std::is_same_v<T, double> && vt == VT_DATE);
    } else if constexpr (std::is_signed_v<T> && sizeof(T) == 2) {
        return vt == VT_I2 || vt == VT_BOOL;
    } else if constexpr (std::is_signed_v<T> && sizeof(T) == 4) {
        return vt == VT_I4 || vt == VT_INT;
    } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 4) {
        return vt == VT_UI4 || vt == VT_UINT || vt == VT_I4 || vt == VT_INT;
    } else {
        return vt == scalarVt<T, ShortVt>();
    }
}

template <class T>
HRESULT toInteger(const VARIANT& view, T& out)
{
    int64_t value = 0;
    bool overflow = false;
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
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 4) {
        // Colours and other 32-bit patterns are commonly passed as a negative VT_I4.
        if (value < std::numeric_limits<int32_t>::min() || value > static_cast<int64_t>(UINT32_MAX))
            return DISP_E_TYPEMISMATCH;
    } else if constexpr (std::is_unsigned_v<T>) {
        if (value < 0 || static_cast<uint64_t>(value) > std::numeric_limits<T>::max())
            return DISP_E_TYPEMISMATCH;
    } else {
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
            return DISP_E_TYPEMISMATCH;
    }
    out = static_cast<T>(value);
    return S_OK;
}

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
    if (!(scaled >= -9.2e18 && scaled <= 9.2e18))
        return DISP_E_TYPEMISMATCH;
    out.int64 = static_cast<LONGLONG>(scaled);
    return S_OK;
}

template <class T, VARTYPE ShortVt>
HRESULT toScalar(const VARIANT& view, T& out)
{
    if constexpr (std::is_enum_v<T>) {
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
    if constexpr (std::is_enum_v<T>)
        storeInteger(vt, storage, static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)));
    else if constexpr (std::is_same_v<T, CY>)
        std::memcpy(storage, &value, sizeof(CY));
    else if constexpr (std::is_floating_point_v<T>)
        storeReal(vt, storage, static_cast<double>(value));
    else
        storeInteger(vt, storage, static_cast<int64_t>(value));
}

template <class T, VARTYPE ShortVt>
void setScalar(VARIANT& v, T value)
{
    v.vt = scalarVt<T, ShortVt>();
    storeScalar(v.vt, scalarField(v), value);
}

// An interface pointer with a reference of its own, as a VARIANT.
template <class T>
void setInterface(VARIANT& v, T* owned)
{
    if constexpr (std::is_base_of_v<IDispatch, T>) {
        v.vt = VT_DISPATCH;
        v.pdispVal = static_cast<IDispatch*>(owned);
    } else {
        v.vt = VT_UNKNOWN;
        v.punkVal = static_cast<IUnknown*>(owned);
    }
}

inline IUnknown* interfaceOf(const VARIANT& view)
{
    return view.vt == VT_DISPATCH ? static_cast<IUnknown*>(view.pdispVal) : view.punkVal;
}

inline bool holdsInterface(const VARIANT& view) { return view.vt == VT_DISPATCH || view.vt == VT_UNKNOWN; }
inline bool holdsNothing(const VARIANT& view) { return view.vt == VT_EMPTY || view.vt == VT_NULL; }

// A local out-value that may start as the caller's value.  The initial
// value is either borrowed (the caller's VARIANT still owns it) or owned by
// the slot; whatever the member puts in its place is owned by the slot.
template <class V, class Ops>
class OwnedSlot {
public:
    OwnedSlot() = default;
    OwnedSlot(const OwnedSlot&) = delete;
    OwnedSlot& operator=(const OwnedSlot&) = delete;
    ~OwnedSlot() { release(); }

    void start(V initial, bool owned)
    {
        release();
        m_value = m_initial = initial;
        m_initialOwned = owned;
    }
    V* pointer() { return &m_value; }
    V value() const { return m_value; }
    bool unchangedBorrowed() const { return m_value == m_initial && !m_initialOwned; }

    // The value with ownership of its own for the receiver (a copy when it
    // is still the borrowed initial value); the slot lets go of it.
    V take()
    {
        V out{};
        if (m_value == m_initial && !m_initialOwned) {
            out = m_value ? Ops::copy(m_value) : V{};
        } else {
            out = m_value;
            if (m_value == m_initial)
                m_initialOwned = false;
        }
        m_value = V{};
        return out;
    }

private:
    void release()
    {
        if (m_value && (m_value != m_initial || m_initialOwned))
            Ops::free(m_value);
        if (m_initialOwned && m_initial && m_initial != m_value)
            Ops::free(m_initial);
        m_value = m_initial = V{};
        m_initialOwned = false;
    }

    V m_value{};
    V m_initial{};
    bool m_initialOwned = false;
};

struct BstrOps {
    static BSTR copy(BSTR s) { return SysAllocStringLen(s, SysStringLen(s)); }
    static void free(BSTR s) { SysFreeString(s); }
};
struct ArrayOps {
    static SAFEARRAY* copy(SAFEARRAY* a)
    {
        SAFEARRAY* out = nullptr;
        return SUCCEEDED(SafeArrayCopy(a, &out)) ? out : nullptr;
    }
    static void free(SAFEARRAY* a) { SafeArrayDestroy(a); }
};
template <class T>
struct InterfaceOps {
    static T* copy(T* p)
    {
        p->AddRef();
        return p;
    }
    static void free(T* p) { p->Release(); }
};

// Where an out-value goes after the call.
enum class OutTarget { local, passThrough, variant, storage };

// ---- one class per parameter shape: load(), get(), finish() ----

template <class P, VARTYPE ShortVt>
class Arg;

template <class T, VARTYPE ShortVt>
    requires isScalar<T>
class Arg<T, ShortVt> {
public:
    static constexpr bool isOut = false;
    HRESULT load(VARIANT* arg)
    {
        VARIANT view;
        const HRESULT hr = valueView(*arg, view);
        return FAILED(hr) ? hr : toScalar<T, ShortVt>(view, m_value);
    }
    T get() const { return m_value; }
    void finish(bool, VARIANT*) {}

private:
    T m_value{};
};

template <VARTYPE ShortVt>
class Arg<BSTR, ShortVt> {
public:
    static constexpr bool isOut = false;
    Arg() = default;
    Arg(const Arg&) = delete;
    ~Arg()
    {
        if (m_owned)
            SysFreeString(m_value);
    }
    HRESULT load(VARIANT* arg)
    {
        VARIANT view;
        HRESULT hr = valueView(*arg, view);
        if (FAILED(hr))
            return hr;
        if (view.vt == VT_BSTR) {
            m_value = view.bstrVal;
        } else if (view.vt != VT_EMPTY) {
            VARIANT converted;
            hr = convert(view, VT_BSTR, converted);
            if (FAILED(hr))
                return hr;
            m_value = converted.bstrVal;
            m_owned = true;
        }
        return S_OK;
    }
    BSTR get() const { return m_value; }
    void finish(bool, VARIANT*) {}

private:
    BSTR m_value = nullptr;
    bool m_owned = false;
};

template <VARTYPE ShortVt>
class Arg<VARIANT, ShortVt> {
public:
    static constexpr bool isOut = false;
    Arg() { VariantInit(&m_copy); }
    Arg(const Arg&) = delete;
    ~Arg() { VariantClear(&m_copy); }
    HRESULT load(VARIANT* arg)
    {
        VARIANT view;
        const HRESULT hr = valueView(*arg, view);
        return FAILED(hr) ? hr : VariantCopy(&m_copy, &view);
    }
    VARIANT get() const { return m_copy; }
    void finish(bool, VARIANT*) {}

private:
    VARIANT m_copy;
};

template <class T, VARTYPE ShortVt>
    requires isInterface<T>
class Arg<T*, ShortVt> {
public:
    static constexpr bool isOut = false;
    HRESULT load(VARIANT* arg)
    {
        VARIANT view;
        const HRESULT hr = valueView(*arg, view);
        if (FAILED(hr))
            return hr;
        if (holdsNothing(view))
            return S_OK;
        if (!holdsInterface(view))
            return DISP_E_TYPEMISMATCH;
        IUnknown* object = interfaceOf(view);
        if (object && (FAILED(object->QueryInterface(T::iid(), m_object.putVoid())) || !m_object))
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    T* get() const { return m_object.get(); }
    void finish(bool, VARIANT*) {}

private:
    ComPtr<T> m_object;
};

template <VARTYPE ShortVt>
class Arg<SAFEARRAY*, ShortVt> {
public:
    static constexpr bool isOut = false;
    HRESULT load(VARIANT* arg)
    {
        VARIANT view;
        const HRESULT hr = valueView(*arg, view);
        if (FAILED(hr))
            return hr;
        if (view.vt & VT_ARRAY)
            m_array = view.parray;
        else if (!holdsNothing(view))
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    SAFEARRAY* get() const { return m_array; }
    void finish(bool, VARIANT*) {}

private:
    SAFEARRAY* m_array = nullptr;
};

template <class T, VARTYPE ShortVt>
    requires isScalar<T>
class Arg<T*, ShortVt> {
public:
    static constexpr bool isOut = true;
    HRESULT load(VARIANT* arg)
    {
        if (!arg)
            return S_OK;
        if (arg->vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_target = OutTarget::variant;
            m_variant = arg->pvarVal;
            startFrom(*m_variant);  // an unusable value starts the local at zero
            return S_OK;
        }
        if (arg->vt & VT_BYREF) {
            const VARTYPE vt = arg->vt & ~VT_BYREF;
            if (!acceptsReference<T, ShortVt>(vt))
                return DISP_E_TYPEMISMATCH;
            if (!arg->byref)
                return E_POINTER;
            m_target = OutTarget::storage;
            m_storage = arg->byref;
            m_storageVt = vt;
            startFrom(*arg);
            return S_OK;
        }
        return holdsNothing(*arg) ? S_OK : toScalar<T, ShortVt>(*arg, m_value);
    }
    T* get() { return &m_value; }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded)
            return;
        switch (m_target) {
        case OutTarget::variant:
            VariantClear(m_variant);
            setScalar<T, ShortVt>(*m_variant, m_value);
            break;
        case OutTarget::storage:
            storeScalar(m_storageVt, m_storage, m_value);
            break;
        default:
            if (result)
                setScalar<T, ShortVt>(*result, m_value);
            break;
        }
    }

private:
    void startFrom(const VARIANT& arg)
    {
        VARIANT view;
        T value{};
        if (SUCCEEDED(valueView(arg, view)) && !holdsNothing(view) && SUCCEEDED((toScalar<T, ShortVt>(view, value))))
            m_value = value;
    }

    T m_value{};
    OutTarget m_target = OutTarget::local;
    VARIANT* m_variant = nullptr;
    void* m_storage = nullptr;
    VARTYPE m_storageVt = VT_EMPTY;
};

template <VARTYPE ShortVt>
class Arg<BSTR*, ShortVt> {
public:
    static constexpr bool isOut = true;
    HRESULT load(VARIANT* arg)
    {
        if (!arg)
            return S_OK;
        if (arg->vt == (VT_BYREF | VT_BSTR)) {
            if (!arg->pbstrVal)
                return E_POINTER;
            m_target = OutTarget::passThrough;
            m_through = arg->pbstrVal;
            return S_OK;
        }
        if (arg->vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_target = OutTarget::variant;
            m_variant = arg->pvarVal;
            startFrom(*m_variant);  // an unusable value starts the local empty
            return S_OK;
        }
        if (arg->vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        return startFrom(*arg);
    }
    BSTR* get() { return m_target == OutTarget::passThrough ? m_through : m_slot.pointer(); }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded || m_target == OutTarget::passThrough)
            return;
        if (m_target == OutTarget::variant) {
            if (m_slot.unchangedBorrowed())
                return;  // still the caller's own string
            BSTR out = m_slot.take();
            VariantClear(m_variant);
            m_variant->vt = VT_BSTR;
            m_variant->bstrVal = out;
        } else if (result) {
            result->vt = VT_BSTR;
            result->bstrVal = m_slot.take();
        }
    }

private:
    HRESULT startFrom(const VARIANT& arg)
    {
        VARIANT view;
        HRESULT hr = valueView(arg, view);
        if (FAILED(hr) || holdsNothing(view))
            return hr;
        if (view.vt == VT_BSTR) {
            m_slot.start(view.bstrVal, false);
            return S_OK;
        }
        VARIANT converted;
        hr = convert(view, VT_BSTR, converted);
        if (SUCCEEDED(hr))
            m_slot.start(converted.bstrVal, true);
        return hr;
    }

    OwnedSlot<BSTR, BstrOps> m_slot;
    OutTarget m_target = OutTarget::local;
    BSTR* m_through = nullptr;
    VARIANT* m_variant = nullptr;
};

template <VARTYPE ShortVt>
class Arg<VARIANT*, ShortVt> {
public:
    static constexpr bool isOut = true;
    Arg() { VariantInit(&m_local); }
    Arg(const Arg&) = delete;
    ~Arg() { VariantClear(&m_local); }
    HRESULT load(VARIANT* arg)
    {
        if (!arg)
            return S_OK;
        if (arg->vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_through = arg->pvarVal;
            return S_OK;
        }
        VARIANT view;
        const HRESULT hr = valueView(*arg, view);
        return FAILED(hr) ? hr : VariantCopy(&m_local, &view);
    }
    VARIANT* get() { return m_through ? m_through : &m_local; }
    void finish(bool succeeded, VARIANT* result)
    {
        if (succeeded && !m_through && result) {
            *result = m_local;
            VariantInit(&m_local);
        }
    }

private:
    VARIANT m_local;
    VARIANT* m_through = nullptr;
};

template <class T, VARTYPE ShortVt>
    requires isInterface<T>
class Arg<T**, ShortVt> {
public:
    static constexpr bool isOut = true;
    HRESULT load(VARIANT* arg)
    {
        if (!arg)
            return S_OK;
        const VARTYPE vt = arg->vt;
        if (vt == (VT_BYREF | VT_DISPATCH) || vt == (VT_BYREF | VT_UNKNOWN)) {
            if (!arg->byref)
                return E_POINTER;
            if constexpr (std::is_same_v<T, IDispatch> || std::is_same_v<T, IUnknown>) {
                if (vt == (std::is_same_v<T, IDispatch> ? (VT_BYREF | VT_DISPATCH) : (VT_BYREF | VT_UNKNOWN))) {
                    m_target = OutTarget::passThrough;
                    m_through = reinterpret_cast<T**>(arg->byref);
                    return S_OK;
                }
            }
            m_target = OutTarget::storage;
            m_reference = *arg;
            startFrom(vt == (VT_BYREF | VT_DISPATCH) ? *arg->ppdispVal : *arg->ppunkVal);
            return S_OK;
        }
        if (vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_target = OutTarget::variant;
            m_variant = arg->pvarVal;
            VARIANT view;
            if (SUCCEEDED(valueView(*m_variant, view)) && holdsInterface(view))
                startFrom(interfaceOf(view));  // another object starts the local null
            return S_OK;
        }
        if (vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        if (holdsNothing(*arg))
            return S_OK;
        if (!holdsInterface(*arg))
            return DISP_E_TYPEMISMATCH;
        IUnknown* object = interfaceOf(*arg);
        return !object || startFrom(object) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    T** get() { return m_target == OutTarget::passThrough ? m_through : m_slot.pointer(); }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded || m_target == OutTarget::passThrough)
            return;
        if (m_target == OutTarget::local) {
            if (result)
                setInterface(*result, m_slot.take());
            return;
        }
        VARIANT out;
        setInterface(out, m_slot.take());
        if (m_target == OutTarget::variant) {
            VariantClear(m_variant);
            *m_variant = out;
            return;
        }
        // VT_BYREF|VT_DISPATCH or VT_BYREF|VT_UNKNOWN storage of the caller.
        IUnknown* replacement = nullptr;
        if (m_reference.vt == (VT_BYREF | VT_DISPATCH)) {
            if (out.vt == VT_DISPATCH) {
                replacement = out.pdispVal;
            } else if (out.punkVal) {
                IDispatch* dispatch = nullptr;
                out.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
                out.punkVal->Release();
                replacement = dispatch;
            }
        } else {
            replacement = interfaceOf(out);
        }
        IUnknown* previous =
            m_reference.vt == (VT_BYREF | VT_DISPATCH) ? *m_reference.ppdispVal : *m_reference.ppunkVal;
        if (m_reference.vt == (VT_BYREF | VT_DISPATCH))
            *m_reference.ppdispVal = static_cast<IDispatch*>(replacement);
        else
            *m_reference.ppunkVal = replacement;
        if (previous)
            previous->Release();
    }

private:
    bool startFrom(IUnknown* object)
    {
        T* typed = nullptr;
        if (!object || FAILED(object->QueryInterface(T::iid(), reinterpret_cast<void**>(&typed))) || !typed)
            return false;
        m_slot.start(typed, true);
        return true;
    }

    OwnedSlot<T*, InterfaceOps<T>> m_slot;
    OutTarget m_target = OutTarget::local;
    T** m_through = nullptr;
    VARIANT* m_variant = nullptr;
    VARIANT m_reference{};  // the caller's VT_BYREF interface argument
};

template <VARTYPE ShortVt>
class Arg<SAFEARRAY**, ShortVt> {
public:
    static constexpr bool isOut = true;
    HRESULT load(VARIANT* arg)
    {
        if (!arg)
            return S_OK;
        if (arg->vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_target = OutTarget::variant;
            m_variant = arg->pvarVal;
            VARIANT view;
            if (SUCCEEDED(valueView(*m_variant, view)) && (view.vt & VT_ARRAY))
                start(view);
            return S_OK;
        }
        if ((arg->vt & VT_BYREF) && (arg->vt & VT_ARRAY)) {
            if (!arg->pparray)
                return E_POINTER;
            m_target = OutTarget::passThrough;
            m_through = arg->pparray;
            return S_OK;
        }
        if (arg->vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        if (arg->vt & VT_ARRAY)
            start(*arg);
        else if (!holdsNothing(*arg))
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    SAFEARRAY** get() { return m_target == OutTarget::passThrough ? m_through : m_slot.pointer(); }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded || m_target == OutTarget::passThrough)
            return;
        VARIANT* destination = result;
        if (m_target == OutTarget::variant) {
            if (m_slot.unchangedBorrowed())
                return;  // still the caller's own array
            VariantClear(m_variant);
            destination = m_variant;
        }
        if (!destination)
            return;
        SAFEARRAY* out = m_slot.take();
        destination->vt = out ? static_cast<VARTYPE>(VT_ARRAY | arrayElementType(out, m_elementVt)) : static_cast<VARTYPE>(VT_EMPTY);
        destination->parray = out;
    }

private:
    void start(const VARIANT& view)
    {
        m_slot.start(view.parray, false);
        m_elementVt = view.vt & VT_TYPEMASK;
    }

    OwnedSlot<SAFEARRAY*, ArrayOps> m_slot;
    OutTarget m_target = OutTarget::local;
    SAFEARRAY** m_through = nullptr;
    VARIANT* m_variant = nullptr;
    VARTYPE m_elementVt = VT_UI1;
};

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
        return {scalarVt<P, ShortVt>(), nullptr, std::is_enum_v<P>};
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

    template <auto Member, VARTYPE ShortVt, std::size_t... I>
    static HRESULT invoke(C* self, DISPPARAMS* dispParams, VARIANT* result, UINT* argErr, std::index_sequence<I...>)
    {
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
        const bool loaded = (load(std::get<I>(args), I, dispParams, given, hr, argErr) && ...);
        if (!loaded)
            return hr;
        const HRESULT called = (self->*Member)(std::get<I>(args).get()...);
        (std::get<I>(args).finish(SUCCEEDED(called), I + 1 == count ? result : nullptr), ...);
        return called;
    }

private:
    template <class A>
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
// 16-bit values are VARIANT_BOOLs.
template <auto Member, VARTYPE ShortVt = VT_I2>
HRESULT invokeMember(typename detail::MemberTraits<decltype(Member)>::Class* self, DISPPARAMS* params,
                     VARIANT* result, UINT* argErr)
{
    using Traits = detail::MemberTraits<decltype(Member)>;
    return Traits::template invoke<Member, ShortVt>(self, params, result, argErr,
                                                    std::make_index_sequence<Traits::arity>{});
}

// The automation types of a member's parameters, in C++ order.
template <auto Member, VARTYPE ShortVt = VT_I2>
constexpr std::span<const DispatchParam> dispatchParams()
{
    using Traits = detail::MemberTraits<decltype(Member)>;
    return std::span<const DispatchParam>(Traits::template params<ShortVt>);
}

}  // namespace nuv::com
