// Owns one VARIANT: empty from the start, cleared at the end of its scope,
// so an early return or an exception frees what it holds (a string, an
// object reference, an array).  The VARIANT counterpart of nuv::Bstr.
#pragma once

#include <nuv/ComInterfaces.h>

namespace nuv::com {

class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&m_value); }
    ~ScopedVariant() { VariantClear(&m_value); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;

    VARIANT& get() { return m_value; }
    const VARIANT& get() const { return m_value; }
    // Empties it and lends it out to be filled (an out argument).
    VARIANT* put()
    {
        VariantClear(&m_value);
        return &m_value;
    }
    // Hands the value over to the caller, who frees it; this one is left empty.
    VARIANT release()
    {
        const VARIANT value = m_value;
        VariantInit(&m_value);
        return value;
    }

private:
    VARIANT m_value;
};

}  // namespace nuv::com
