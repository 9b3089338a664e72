// The part every event sink of the command-line host shares: a reference
// counted IDispatch answering for _IATimeLinesEvents.  A sink derives from it
// and says what an event does in onEvent.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <atomic>

namespace nuv::hosts {

class EventSink : public IDispatch {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IATimeLinesEvents) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        onEvent(id, params);
        return S_OK;
    }

protected:
    EventSink() = default;
    virtual ~EventSink() = default;
    // One event; its arguments in rgvarg, the last argument first.
    virtual void onEvent(DISPID id, const DISPPARAMS* params) = 0;

private:
    std::atomic<ULONG> m_refs{1};
};

}  // namespace nuv::hosts
