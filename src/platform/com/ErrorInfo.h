// Error information of the calling thread (SetErrorInfo/GetErrorInfo) and the
// error object that carries it.
#pragma once

#include "platform/com/ComObject.h"

#include <string>

namespace nuv::com {

// An immutable error description.  GetGUID answers GUID_NULL: the errors of
// this library are not tied to one interface.
class ErrorInfo final : public ComObject<ErrorInfo, IErrorInfo> {
public:
    static constexpr IID kImplementationId = {0x5B0E7C02, 0x4E1D, 0x4C83, {0x9A, 0x61, 0x0D, 0x2F, 0x7A, 0x10, 0x55, 0x31}};

    ErrorInfo(std::u16string source, std::u16string description, std::u16string helpFile, DWORD helpContext,
              HRESULT code);

    HRESULT GetGUID(GUID* pGUID) override;
    HRESULT GetSource(BSTR* pBstrSource) override;
    HRESULT GetDescription(BSTR* pBstrDescription) override;
    HRESULT GetHelpFile(BSTR* pBstrHelpFile) override;
    HRESULT GetHelpContext(DWORD* pdwHelpContext) override;

    // The failure this error describes.
    HRESULT code() const { return m_code; }

private:
    std::u16string m_source;
    std::u16string m_description;
    std::u16string m_helpFile;
    DWORD m_helpContext;
    HRESULT m_code;
};

// Makes an error object from what a failed Invoke reported (running its
// deferred fill-in first, if any) and sets it as the thread's error
// information.  E_OUTOFMEMORY when the object cannot be made.
HRESULT setErrorInfoFromExcepInfo(const EXCEPINFO& info, HRESULT failure);

}  // namespace nuv::com
