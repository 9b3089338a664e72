// The property, parameter and colour-set members of CATimeLine.
#include "automation/LineFace.h"

#include "model/PropertyHelpers.h"

#include <algorithm>

namespace nuv::automation {

using model::copyString;
using model::storeString;
using model::writeOut;

// Runs the simple properties, the parameters and the colour sets of a line on state inherited from
// model::Line, with each body inside onUiThread. Caption, height and the active selection are
// stored here and followed by lineChangeNotification, while the three flags go through storeFlag.
// Parameter members pass straight to state().params, and colour members pass a ColorSet value to
// one shared getter and setter. A line may have no control, so control() is tested before it is
// used.
HRESULT LineFace::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

HRESULT LineFace::get_Caption(BSTR* pVal) { return onUiThread([&] { return copyString(state().caption, pVal); }); }

HRESULT LineFace::put_Caption(BSTR newVal)
{
    return onUiThread([&] {
        // A failed store returns at once, so neither the header width nor the listeners react to a
        // caption that was not taken.
        const HRESULT hr = storeString(state().caption, newVal);
        if (FAILED(hr))
            return hr;
        // The width is recomputed before the notification, so whatever answers the notification
        // finds it already fitted to the new caption. Without a control this step is skipped and
        // the caption still counts as changed.
        if (control())
            control()->recalcHeaderWidth();
        lineChangeNotification();
        return S_OK;
    });
}

HRESULT LineFace::get_Index(LONG* pVal) { return onUiThread([&] { return writeOut(index(), pVal); }); }

HRESULT LineFace::get_Checked(VARIANT_BOOL* pVal) { return onUiThread([&] { return writeOut(state().checked, pVal); }); }

HRESULT LineFace::put_Checked(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeFlag(state().checked, newVal); });
}

HRESULT LineFace::get_Enabled(VARIANT_BOOL* pVal) { return onUiThread([&] { return writeOut(state().enabled, pVal); }); }

HRESULT LineFace::put_Enabled(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeFlag(state().enabled, newVal); });
}

HRESULT LineFace::get_CheckBox(VARIANT_BOOL* pVal) { return onUiThread([&] { return writeOut(state().checkBox, pVal); }); }

HRESULT LineFace::put_CheckBox(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeFlag(state().checkBox, newVal); });
}

HRESULT LineFace::get_ActivedSelection(LONG* pVal)
{
    return onUiThread([&] { return writeOut(state().activedSelection, pVal); });
}

HRESULT LineFace::put_ActivedSelection(LONG newVal)
{
    return onUiThread([&] {
        // The value is stored as given, and the notification goes out even if it equals the old
        // one.
        state().activedSelection = newVal;
        lineChangeNotification();
        return S_OK;
    });
}

HRESULT LineFace::get_Height(LONG* pVal) { return onUiThread([&] { return writeOut(state().height, pVal); }); }

HRESULT LineFace::put_Height(LONG newVal)
{
    return onUiThread([&] {
        // The control's line height is a lower bound: with a line height of 20, a newVal of 12 is
        // stored as 20 and 35 stays 35. Without a control there is no bound and 12 stays 12.
        state().height = control() ? std::max(newVal, control()->lineHeight()) : newVal;
        lineChangeNotification();
        return S_OK;
    });
}

HRESULT LineFace::MakeVisible()
{
    return onUiThread([&] {
        // The notification depends on scrollLineIntoView returning true; with no control neither
        // the scroll nor the notification happens.
        if (control() && control()->scrollLineIntoView(lineRect()))
            lineChangeNotification();
        return S_OK;
    });
}

HRESULT LineFace::get_Colors(IAItemColors** pVal) { return onUiThread([&] { return getColors(ColorSet::normal, pVal); }); }

HRESULT LineFace::put_Colors(IAItemColors* newVal)
{
    return onUiThread([&] { return putColors(ColorSet::normal, newVal); });
}

HRESULT LineFace::get_SelectedColors(IAItemColors** pVal)
{
    return onUiThread([&] { return getColors(ColorSet::selected, pVal); });
}

HRESULT LineFace::put_SelectedColors(IAItemColors* newVal)
{
    return onUiThread([&] { return putColors(ColorSet::selected, newVal); });
}

HRESULT LineFace::get_DisableColors(IAItemColors** pVal)
{
    return onUiThread([&] { return getColors(ColorSet::disabled, pVal); });
}

HRESULT LineFace::put_DisableColors(IAItemColors* newVal)
{
    return onUiThread([&] { return putColors(ColorSet::disabled, newVal); });
}

HRESULT LineFace::get_Param(LONG Index, VARIANT* pVal)
{
    return onUiThread([&] { return state().params.get(Index, pVal); });
}

HRESULT LineFace::put_Param(LONG Index, VARIANT newVal)
{
    // No change notification is raised here after a parameter is written, unlike for the caption
    // or the height.
    return onUiThread([&] { return state().params.put(Index, newVal); });
}

HRESULT LineFace::get_ParamCount(LONG* pVal) { return onUiThread([&] { return writeOut(state().params.count(), pVal); }); }

HRESULT LineFace::AddParam(VARIANT Value) { return onUiThread([&] { return state().params.add(Value); }); }

HRESULT LineFace::DeleteParam(LONG Index)
{
    return onUiThread([&] {
        // The lambda answers S_OK whatever Index is, so the result does not tell the host whether
        // a parameter was removed.
        state().params.remove(Index);
        return S_OK;
    });
}

HRESULT LineFace::ClearParams()
{
    return onUiThread([&] {
        state().params.clear();
        return S_OK;
    });
}

HRESULT LineFace::get_ParamByLong(LONG Index, LONG* pVal)
{
    // The typed readers do no range or type check of their own; params decides both and its
    // HRESULT is returned as it is.
    return onUiThread([&] { return state().params.byLong(Index, pVal); });
}

HRESULT LineFace::get_ParamByShort(LONG Index, VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return state().params.byShort(Index, pVal); });
}

HRESULT LineFace::get_ParamByBSTR(LONG Index, BSTR* pVal)
{
    return onUiThread([&] { return state().params.byBstr(Index, pVal); });
}

HRESULT LineFace::get_ParamByArrayPtr(LONG Index, LONG_PTR* pVal)
{
    return onUiThread([&] { return state().params.byArrayPtr(Index, pVal); });
}

}  // namespace nuv::automation
