// The members of CAMarkers: the list of markers.
#include "automation/MarkersFace.h"

#include "model/PropertyHelpers.h"

namespace nuv::automation {

using namespace model;  // the state and rules these members run

// Exposes a list of markers, addressed by index, on top of the state and rules of model::Markers.
// Changes go to the model's methods, whose HRESULT is passed back. The indexed getters read
// m_state directly, and they rely on positions, colors and toolTipTexts having equal length,
// because one inRange test stands before each access.
HRESULT MarkersFace::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

HRESULT MarkersFace::Add(LONG Frame, LONG* RetVal)
{
    return onUiThread([&] { return addMarker(Frame, RetVal); });
}

HRESULT MarkersFace::Remove(LONG mIndex)
{
    return onUiThread([&] { return removeMarker(mIndex); });
}

HRESULT MarkersFace::RemoveAll()
{
    return onUiThread([&] { return removeAllMarkers(); });
}

HRESULT MarkersFace::get_Count(LONG* pVal) { return onUiThread([&] { return writeOut(count(), pVal); }); }

HRESULT MarkersFace::get_Marker(LONG mIndex, LONG* pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        // An index out of range leaves *pVal as the caller set it and still gives S_OK, so the
        // host has to compare the index with Count.
        if (inRange(mIndex))
            *pVal = m_state.positions[mIndex];
        return S_OK;
    });
}

HRESULT MarkersFace::get_MarkerColor(LONG mIndex, OLE_COLOR* pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        if (inRange(mIndex))
            *pVal = m_state.colors[mIndex];
        return S_OK;
    });
}

HRESULT MarkersFace::put_MarkerColor(LONG mIndex, OLE_COLOR newVal)
{
    return onUiThread([&] { return setMarkerColor(mIndex, newVal); });
}

HRESULT MarkersFace::get_ToolTipText(LONG mIndex, BSTR* pVal)
{
    return onUiThread([&] {
        if (!pVal)
            return E_POINTER;
        if (!inRange(mIndex))
            return S_OK;
        const auto& text = m_state.toolTipTexts[mIndex];
        // A marker without a text gives a null BSTR, while an index out of range, handled above,
        // leaves *pVal alone.
        if (!text) {
            *pVal = nullptr;
            return S_OK;
        }
        // Passing the length keeps any zero characters inside the text. The new string belongs to
        // the caller, who frees it with SysFreeString.
        BSTR copy = SysAllocStringLen(text->data(), static_cast<UINT>(text->size()));
        if (!copy)
            return E_OUTOFMEMORY;
        *pVal = copy;
        return S_OK;
    });
}

HRESULT MarkersFace::put_ToolTipText(LONG mIndex, BSTR newVal)
{
    return onUiThread([&] { return setToolTipText(mIndex, newVal); });
}

HRESULT MarkersFace::get_ToolTipStyle(ToolTipStyleMarker* pVal)
{
    return onUiThread([&] { return writeOut(m_state.toolTipStyle, pVal); });
}

HRESULT MarkersFace::put_ToolTipStyle(ToolTipStyleMarker newVal)
{
    return onUiThread([&] { return setToolTipStyle(newVal); });
}

HRESULT MarkersFace::SetMarker(LONG mIndex, LONG newVal, LONG* NewIndex)
{
    // newVal and NewIndex both go to setMarker, which reports through NewIndex; this member does
    // not touch the index itself.
    return onUiThread([&] { return setMarker(mIndex, newVal, NewIndex); });
}

}  // namespace nuv::automation
