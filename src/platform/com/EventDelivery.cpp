/*
 * Calls an event sink through IDispatch with private copies of the arguments and reports the
 * outcome as an HRESULT. ArgumentCopies owns those copies for the length of the call. A failure,
 * whether returned or thrown, is recorded as the thread's error information before the EXCEPINFO
 * strings are freed.
 */
#include "platform/com/EventDelivery.h"

#include "platform/com/ErrorInfo.h"
#include "platform/com/ExceptionTranslation.h"

#include <vector>

namespace nuv::com {
namespace {

void freeExcepInfo(EXCEPINFO& info)
{
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    info.bstrSource = info.bstrDescription = info.bstrHelpFile = nullptr;
}

// The sink's copy of the arguments, cleared on every way out.
class ArgumentCopies {
public:
    // The vector zeroes its elements, which makes them VT_EMPTY. When a copy fails and the loop
    // stops early, the destructor can therefore still clear the whole array.
    explicit ArgumentCopies(std::span<const VARIANT> built) : m_args(built.size())
    {
        for (std::size_t i = 0; i < built.size() && SUCCEEDED(m_status); ++i) {
            VariantInit(&m_args[i]);
            m_status = VariantCopy(&m_args[i], &built[i]);
        }
    }
    ArgumentCopies(const ArgumentCopies&) = delete;
    ArgumentCopies& operator=(const ArgumentCopies&) = delete;
    ~ArgumentCopies()
    {
        for (VARIANT& arg : m_args)
            VariantClear(&arg);
    }
    HRESULT status() const { return m_status; }
    VARIANT* data() { return m_args.empty() ? nullptr : m_args.data(); }
    UINT count() const { return static_cast<UINT>(m_args.size()); }

private:
    std::vector<VARIANT> m_args;
    HRESULT m_status = S_OK;
};

}  // namespace

HRESULT invokeSink(IDispatch* sink, DISPID id, std::span<const VARIANT> arguments) noexcept
{
    EXCEPINFO excepInfo{};
    HRESULT hr = S_OK;
    try {
        ArgumentCopies args(arguments);
        hr = args.status();
        if (SUCCEEDED(hr)) {
            DISPPARAMS params{};
            params.rgvarg = args.data();
            params.cArgs = args.count();
            VARIANT result;
            VariantInit(&result);
            UINT argErr = 0;
            // This inner try turns a throw into hr, so the result is still cleared and the failure
            // still reaches the error information below.
            try {
                hr = sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, &excepInfo,
                                  &argErr);
            } catch (...) {
                hr = translateException();
            }
            VariantClear(&result);
        }
        if (FAILED(hr))
            setErrorInfoFromExcepInfo(excepInfo, hr);
    } catch (...) {
        // If recording the error throws, the sink's own failure code is kept.
        hr = FAILED(hr) ? hr : translateException();
    }
    // Comes last because setErrorInfoFromExcepInfo reads these strings.
    freeExcepInfo(excepInfo);
    return hr;
}

}  // namespace nuv::com
