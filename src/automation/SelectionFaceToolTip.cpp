// The tooltip members of CASelection.
#include "automation/SelectionFace.h"

#include "model/PropertyHelpers.h"

namespace nuv::automation {

using model::copyString;
using model::storeString;
using model::writeOut;

// Stores the tooltip's text, style and width limit, and has the tooltip rebuilt so that it shows
// the new value. Text and style are written here and followed by rebuildToolTip, while the width
// limit is left to the model's setToolTipMaxWidth. Getters read the stored state and do not ask
// the tooltip window.
HRESULT SelectionFace::get_ToolTipText(BSTR* pVal)
{
    return onUiThread([&] { return copyString(state().toolTipText, pVal); });
}

HRESULT SelectionFace::put_ToolTipText(BSTR newVal)
{
    return onUiThread([&] {
        const HRESULT hr = storeString(state().toolTipText, newVal);
        // The tooltip is rebuilt only once the new text is stored, so a failed store leaves the
        // window alone.
        if (FAILED(hr))
            return hr;
        rebuildToolTip();
        return S_OK;
    });
}

HRESULT SelectionFace::get_ToolTipStyle(ToolTipStyle* pVal)
{
    return onUiThread([&] { return writeOut(state().toolTipStyle, pVal); });
}

HRESULT SelectionFace::put_ToolTipStyle(ToolTipStyle newVal)
{
    return onUiThread([&] {
        state().toolTipStyle = newVal;
        rebuildToolTip();
        return S_OK;
    });
}

HRESULT SelectionFace::get_ToolTipMaxWidth(LONG* pVal)
{
    return onUiThread([&] { return writeOut(state().toolTipMaxWidth, pVal); });
}

HRESULT SelectionFace::put_ToolTipMaxWidth(LONG newVal)
{
    return onUiThread([&] {
        setToolTipMaxWidth(newVal);
        return S_OK;
    });
}

}  // namespace nuv::automation
