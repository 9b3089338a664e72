// The source file, working file and format members of CASelection.
#include "automation/SelectionFace.h"

#include "model/PropertyHelpers.h"
#include "platform/com/Utf.h"

#include <string>

namespace nuv::automation {

using model::copyString;
using model::storeString;
using model::writeOut;

namespace {

// Passes file names and format values between IASelection and the model's audio functions.
// Incoming names are turned into a string of their own by this helper before the model sees them,
// so the model does not depend on the caller's BSTR. The model's rules for the source and working
// file are run under the UI thread guard, and only PutFileName returns their result to the caller.
std::u16string textOf(BSTR text) { return std::u16string(com::bstrText(text)); }

}  // namespace

HRESULT SelectionFace::get_FileName(BSTR* pVal) { return onUiThread([&] { return copyString(state().fileName, pVal); }); }

// Enters no guard itself, since PutFileName does. The pair -1, -1 stands in for the start and end
// times that this property has no way to pass.
HRESULT SelectionFace::put_FileName(BSTR newVal) { return PutFileName(newVal, -1, -1); }

HRESULT SelectionFace::PutFileName(BSTR name, LONG startMSec, LONG endMSec)
{
    return onUiThread([&] { return putFileName(textOf(name), startMSec, endMSec); });
}

HRESULT SelectionFace::ReplaceWorkFileName(BSTR name)
{
    return onUiThread([&] {
        replaceWorkFileName(textOf(name));
        return S_OK;
    });
}

HRESULT SelectionFace::GetOutFileName(BSTR* pVal)
{
    return onUiThread([&] { return copyString(workingFilePath(), pVal); });
}

HRESULT SelectionFace::GetFrequency(LONG* pVal) { return onUiThread([&] { return writeOut(state().frequency, pVal); }); }

HRESULT SelectionFace::GetChannels(SHORT* pVal)
{
    return onUiThread([&] { return writeOut(state().countChannels, pVal); });
}

HRESULT SelectionFace::ClearTempFile()
{
    return onUiThread([&] {
        clearTempFile();
        return S_OK;
    });
}

HRESULT SelectionFace::SetFormatEx(LONG compressFormatEx, LONG frequencyEx, LONG channelsEx, LONG bitPerSampleEx)
{
    return onUiThread([&] {
        // The four values are stored as they come, with no check and no change notification.
        state().compressFormatEx = compressFormatEx;
        state().frequencyEx = frequencyEx;
        state().channelsEx = channelsEx;
        state().bitPerSampleEx = bitPerSampleEx;
        return S_OK;
    });
}

}  // namespace nuv::automation
