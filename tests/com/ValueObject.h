// A small dispatch object for tests: its default property (DISPID_VALUE)
// answers a fixed VARIANT, and it counts its own references.
#pragma once

#include "platform/com/ComObject.h"

class ValueObject final : public nuv::com::ComObject<ValueObject, IDispatch> {
public:
    explicit ValueObject(LONG value = 0) : m_value(value) {}

    ULONG refs()
    {
        AddRef();
        return Release();
    }

    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        if (id != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET))
            return DISP_E_MEMBERNOTFOUND;
        if (result) {
            result->vt = VT_I4;
            result->lVal = m_value;
        }
        return S_OK;
    }

private:
    LONG m_value;
};
