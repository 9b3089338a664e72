// An event sink for tests: an IDispatch that records every call it receives
// (dispatch id, flags and arguments in call order) and can answer with a
// failure or run a handler inside the call.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <atomic>
#include <functional>
#include <vector>

namespace nuv::test {

struct RecordedArg {
    VARTYPE vt = VT_EMPTY;
    int64_t value = 0;          // integer value, or the value a by-reference long held
    IDispatch* object = nullptr;  // VT_DISPATCH
};

struct RecordedEvent {
    DISPID id = 0;
    WORD flags = 0;
    bool nullInterfaceId = false;
    LCID locale = 0;
    std::vector<RecordedArg> args;  // in call order (the reverse of rgvarg)
};

class RecordingSink final : public IDispatch {
public:
    // Runs inside Invoke after recording; may write through by-reference args.
    std::function<void(DISPID, DISPPARAMS*)> onEvent;
    HRESULT answer = S_OK;  // what Invoke returns
    std::vector<RecordedEvent> events;

    std::vector<DISPID> ids() const
    {
        std::vector<DISPID> result;
        for (const auto& e : events)
            result.push_back(e.id);
        return result;
    }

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
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO* excepInfo,
                   UINT*) override
    {
        RecordedEvent e;
        e.id = id;
        e.flags = flags;
        e.nullInterfaceId = riid == IID_NULL;
        e.locale = lcid;
        for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
            const VARIANT& v = params->rgvarg[i];
            RecordedArg a;
            a.vt = v.vt;
            switch (v.vt) {
            case VT_I4: a.value = v.lVal; break;
            case VT_I2: a.value = v.iVal; break;
            case VT_UI1: a.value = v.bVal; break;
            case VT_DISPATCH: a.object = v.pdispVal; break;
            case VT_I4 | VT_BYREF: a.value = v.plVal ? *v.plVal : 0; break;
            default: break;
            }
            e.args.push_back(a);
        }
        events.push_back(e);
        if (onEvent)
            onEvent(id, params);
        if (FAILED(answer) && excepInfo) {
            excepInfo->scode = answer;
            excepInfo->bstrDescription = SysAllocString(u"sink refused");
        }
        return answer;
    }

    static RecordingSink* make() { return new RecordingSink; }

private:
    RecordingSink() = default;
    ~RecordingSink() = default;
    std::atomic<ULONG> m_refs{1};
};

}  // namespace nuv::test
