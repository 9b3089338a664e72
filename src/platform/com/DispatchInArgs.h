// Value parameters of the dispatch invoker: one Arg class per shape, with
//   load(arg)                 reads the caller's VARIANT (null: left out)
//   get()                     the value handed to the member
//   finish(succeeded, result) after the call; result is pVarResult for the
//                             last parameter, else null
#pragma once

#include <nuv/ComInterfaces.h>
#include <nuv/ComPtr.h>

#include "platform/com/DispatchScalars.h"

namespace nuv::com::detail {

// Hands the reference in owned over to v without AddRef. Whatever v held is overwritten, not
// released, so v must be uninitialised or empty. A null pointer still gets an interface type.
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

// Reads punkVal for every type except VT_DISPATCH, so check holdsInterface first unless the
// VARIANT was filled by setInterface.
inline IUnknown* interfaceOf(const VARIANT& view)
{
    return view.vt == VT_DISPATCH ? static_cast<IUnknown*>(view.pdispVal) : view.punkVal;
}

inline bool holdsInterface(const VARIANT& view) { return view.vt == VT_DISPATCH || view.vt == VT_UNKNOWN; }
inline bool holdsNothing(const VARIANT& view) { return view.vt == VT_EMPTY || view.vt == VT_NULL; }

// Left undefined on purpose of selection: a parameter type that matches no specialisation fails to
// compile.
template <class P, VARTYPE ShortVt>
class Arg;

template <class T, VARTYPE ShortVt>
    requires isScalar<T>
class Arg<T, ShortVt> {
public:
    static constexpr bool isOut = false;
    // The invoker rejects a left-out value parameter before calling load, so arg is not null here
    // or in the other value classes.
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

// Borrows the caller's string when there is one and otherwise owns a converted temporary. m_owned
// tells the destructor which case applies; copying is deleted because two copies would free the
// same temporary.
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
    // VariantCopy clears its destination first, so m_copy has to be valid before load runs.
    Arg() { VariantInit(&m_copy); }
    Arg(const Arg&) = delete;
    ~Arg() { VariantClear(&m_copy); }
    HRESULT load(VARIANT* arg)
    {
        VARIANT view;
        const HRESULT hr = valueView(*arg, view);
        return FAILED(hr) ? hr : VariantCopy(&m_copy, &view);
    }
    // Returns a bitwise copy that shares its string, array or object with m_copy. Ownership stays
    // here, and the destructor clears it after the call.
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
        // A null pointer in the VARIANT is accepted and leaves m_object null. Any QueryInterface
        // failure, or a success that yields null, is reported as a type mismatch.
        if (object && (FAILED(object->QueryInterface(T::iid(), m_object.putVoid())) || !m_object))
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    // Lent to the member for the call; a member that keeps the pointer has to AddRef it.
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
        // Borrowed without a copy, so the array must outlive the call in the caller's VARIANT. The
        // element type is not compared here.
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

}  // namespace nuv::com::detail
