/*
 * Keeps one error object per thread and builds such objects from the EXCEPINFO of a failed call.
 * setErrorInfoFromExcepInfo copies the strings into an ErrorInfo and places it in the thread's
 * slot through SetErrorInfo. GetErrorInfo empties that slot, so a second call without a new error
 * returns S_FALSE.
 */
#include "platform/com/ErrorInfo.h"

#include "platform/com/OutValue.h"

namespace nuv::com {
namespace {

// One per thread, as on the platform: set by a failing call, taken by the caller.
thread_local ComPtr<IErrorInfo> t_errorInfo;

// Allocates a new BSTR that the caller must free. The length is passed explicitly, so embedded
// null characters survive.
HRESULT copyOut(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A null BSTR reads as the empty string.
std::u16string textOf(BSTR s)
{
    return s ? std::u16string(s, SysStringLen(s)) : std::u16string();
}

}  // namespace

ErrorInfo::ErrorInfo(std::u16string source, std::u16string description, std::u16string helpFile, DWORD helpContext,
                     HRESULT code)
    : m_source(std::move(source)),
      m_description(std::move(description)),
      m_helpFile(std::move(helpFile)),
      m_helpContext(helpContext),
      m_code(code)
{
}

HRESULT ErrorInfo::GetGUID(GUID* pGUID) { return writeOut(GUID_NULL, pGUID); }

HRESULT ErrorInfo::GetSource(BSTR* pBstrSource)
{
    return copyOut(m_source, pBstrSource);
}

HRESULT ErrorInfo::GetDescription(BSTR* pBstrDescription)
{
    return copyOut(m_description, pBstrDescription);
}

HRESULT ErrorInfo::GetHelpFile(BSTR* pBstrHelpFile)
{
    return copyOut(m_helpFile, pBstrHelpFile);
}

HRESULT ErrorInfo::GetHelpContext(DWORD* pdwHelpContext) { return writeOut(m_helpContext, pdwHelpContext); }

HRESULT setErrorInfoFromExcepInfo(const EXCEPINFO& info, HRESULT failure)
{
    EXCEPINFO filled = info;
    // The fill-in works on a local copy because info is const and its strings still belong to the
    // caller. The copy's callback pointer is cleared before the call.
    if (info.pfnDeferredFillIn) {
        filled.pfnDeferredFillIn = nullptr;
        info.pfnDeferredFillIn(&filled);
    }
    auto error = ErrorInfo::create(textOf(filled.bstrSource), textOf(filled.bstrDescription),
                                   textOf(filled.bstrHelpFile), filled.dwHelpContext, failure);
    // Strings the fill-in made are ours to free; the caller keeps its own.
    if (filled.bstrSource != info.bstrSource)
        SysFreeString(filled.bstrSource);
    if (filled.bstrDescription != info.bstrDescription)
        SysFreeString(filled.bstrDescription);
    if (filled.bstrHelpFile != info.bstrHelpFile)
        SysFreeString(filled.bstrHelpFile);
    // Tested after the frees, so the fill-in's strings are released even when no object could be
    // made.
    if (!error)
        return E_OUTOFMEMORY;
    return SetErrorInfo(0, error.get());
}

}  // namespace nuv::com

HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo)
{
    if (dwReserved != 0)
        return E_INVALIDARG;
    // Replaces whatever error the thread held before; a null perrinfo leaves the slot empty.
    nuv::com::t_errorInfo = ComPtr<IErrorInfo>(perrinfo);
    return S_OK;
}

// Hands the thread's error information over to the caller and clears it.
HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo)
{
    if (!pperrinfo)
        return E_POINTER;
    *pperrinfo = nullptr;
    if (dwReserved != 0)
        return E_INVALIDARG;
    *pperrinfo = nuv::com::t_errorInfo.detach();
    return *pperrinfo ? S_OK : S_FALSE;
}
