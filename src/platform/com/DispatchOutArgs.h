// Pointer (out and in/out) parameters of the dispatch invoker, with the
// same load / get / finish protocol as DispatchInArgs.h.
#pragma once

#include "platform/com/DispatchInArgs.h"

namespace nuv::com::detail {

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

}  // namespace nuv::com::detail
