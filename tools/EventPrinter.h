// An event sink for the command-line host: prints each event of the control
// as a sentence ("marker 0 was moved; it is now marker 1"), with the event's
// name for those who look it up.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace nuv::tools {

class EventPrinter final : public IDispatch {
public:
    explicit EventPrinter(std::FILE* out) : m_out(out) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override;

    int count() const { return m_count; }

private:
    ~EventPrinter() = default;

    std::FILE* m_out;
    std::atomic<ULONG> m_refs{1};
    int m_count = 0;
};

// The event's name in _IATimeLinesEvents, or "?" for an unknown id.
const char* eventName(DISPID id);
// What the event says, in words; arguments in call order, each already
// described ("3", "line 2", "selection 0").
std::string eventInWords(DISPID id, const std::vector<std::string>& arguments);

}  // namespace nuv::tools
