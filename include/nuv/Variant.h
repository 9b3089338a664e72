// Owns one VARIANT: cleared at the end of its scope (a string freed, an
// object released, an array destroyed), copied with VariantCopy.  The typed
// readers convert as VariantChangeType does and say when they cannot.
//
//   nuv::Variant value;
//   control->GetAdditionalParam(nuv::Bstr("EndMarkerPos").get(), value.put());
//   if (std::optional<LONG> pos = value.toLong()) ...
//
//   line->AddParam(nuv::Variant::fromString("take 3").get());
#pragma once

#include <nuv/BstrUtf8.h>
#include <nuv/ComInterfaces.h>
#include <nuv/ComPtr.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace nuv {

class Variant {
public:
    Variant() { VariantInit(&m_value); }
    ~Variant() { VariantClear(&m_value); }
    // A copy of its own (a string duplicated, an object referenced, an array copied).
    Variant(const Variant& other) : Variant() { VariantCopy(&m_value, &other.m_value); }
    Variant(Variant&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }
    Variant& operator=(const Variant& other)
    {
        if (this != &other)
            VariantCopy(&m_value, &other.m_value);  // clears what this held first
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept
    {
        if (this != &other) {
            VariantClear(&m_value);
            m_value = other.m_value;
            VariantInit(&other.m_value);
        }
        return *this;
    }

    static Variant fromLong(LONG value)
    {
        Variant v;
        v.m_value.vt = VT_I4;
        v.m_value.lVal = value;
        return v;
    }
    static Variant fromDouble(double value)
    {
        Variant v;
        v.m_value.vt = VT_R8;
        v.m_value.dblVal = value;
        return v;
    }
    static Variant fromBool(bool value)
    {
        Variant v;
        v.m_value.vt = VT_BOOL;
        v.m_value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return v;
    }
    // A new BSTR of the UTF-8 text.
    static Variant fromString(std::string_view utf8)
    {
        Variant v;
        v.m_value.vt = VT_BSTR;
        v.m_value.bstrVal = BstrFromUtf8(utf8);
        return v;
    }
    // Takes a reference of its own to the object (null gives VT_DISPATCH null).
    static Variant fromObject(IDispatch* object)
    {
        Variant v;
        v.m_value.vt = VT_DISPATCH;
        v.m_value.pdispVal = object;
        if (object)
            object->AddRef();
        return v;
    }
    // A copy of a VARIANT that stays its owner's (by-reference values resolved).
    static Variant copyOf(const VARIANT& value)
    {
        Variant v;
        VariantCopyInd(&v.m_value, &value);
        return v;
    }
    // Takes over a VARIANT the caller owned; the caller's is left empty.
    static Variant adopt(VARIANT& value)
    {
        Variant v;
        v.m_value = value;
        VariantInit(&value);
        return v;
    }

    // For out-arguments: clears what is held and hands out the empty VARIANT.
    VARIANT* put()
    {
        VariantClear(&m_value);
        return &m_value;
    }
    // Borrowed: for in-arguments (VARIANT by value is a shallow copy the callee does not free).
    const VARIANT& get() const { return m_value; }
    // Gives the value away: the caller clears it.
    VARIANT detach()
    {
        VARIANT value = m_value;
        VariantInit(&m_value);
        return value;
    }
    void clear() { VariantClear(&m_value); }

    VARTYPE type() const { return m_value.vt; }
    bool isEmpty() const { return m_value.vt == VT_EMPTY; }

    // ---- typed readers: the value converted, or none when it does not convert ----
    std::optional<LONG> toLong() const
    {
        Variant v;
        if (!converted(v, VT_I4))
            return std::nullopt;
        return v.m_value.lVal;
    }
    std::optional<double> toDouble() const
    {
        Variant v;
        if (!converted(v, VT_R8))
            return std::nullopt;
        return v.m_value.dblVal;
    }
    std::optional<bool> toBool() const
    {
        Variant v;
        if (!converted(v, VT_BOOL))
            return std::nullopt;
        return v.m_value.boolVal != VARIANT_FALSE;
    }
    std::optional<std::string> toUtf8() const
    {
        Variant v;
        if (!converted(v, VT_BSTR))
            return std::nullopt;
        return Utf8FromBstr(v.m_value.bstrVal);
    }
    // The object asked for I; null for anything else.
    template <class I>
    ComPtr<I> object() const
    {
        const VARIANT& v = (m_value.vt == (VT_VARIANT | VT_BYREF) && m_value.pvarVal) ? *m_value.pvarVal : m_value;
        IUnknown* unknown = v.vt == VT_DISPATCH ? v.pdispVal : v.vt == VT_UNKNOWN ? v.punkVal : nullptr;
        ComPtr<I> result;
        if (unknown)
            unknown->QueryInterface(I::iid(), result.putVoid());
        return result;
    }
    // The array held (VT_ARRAY | type), borrowed; null for anything else.
    SAFEARRAY* array() const { return (m_value.vt & VT_ARRAY) ? m_value.parray : nullptr; }

private:
    bool converted(Variant& into, VARTYPE vt) const
    {
        return SUCCEEDED(VariantChangeType(&into.m_value, &m_value, 0, vt)) && into.m_value.vt == vt;
    }

    VARIANT m_value;
};

}  // namespace nuv
