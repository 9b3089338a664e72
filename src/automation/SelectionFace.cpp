// The span, fade, colour, flag, text and parameter members of CASelection.
#include "automation/SelectionFace.h"

#include "model/PropertyHelpers.h"
#include "platform/com/ColorArgb.h"

namespace nuv::automation {

using model::copyString;
using model::storeString;
using model::writeOut;

// Runs the IASelection members that read or change the selection's state, each inside onUiThread
// so that the state is touched under the guard. Getters pass a field to writeOut or copyString.
// Setters take one of three ways: positions and fades go to the model's own set functions, plain
// colours and flags go to storeAndNotify, and members with an extra step write state() and then
// call changeNotification themselves. The store comes before the notification, so that whoever is
// told can already read the new value. Parameters live in state().params and raise no notification
// here.
HRESULT SelectionFace::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

HRESULT SelectionFace::get_StartPos(LONG* pVal) { return onUiThread([&] { return writeOut(state().startPos, pVal); }); }

// The model's setter decides what becomes of newVal. This member returns S_OK whatever it decides,
// so a caller that needs the position in force has to read StartPos back.
HRESULT SelectionFace::put_StartPos(LONG newVal)
{
    return onUiThread([&] {
        setStartPos(newVal);
        return S_OK;
    });
}

HRESULT SelectionFace::get_EndPos(LONG* pVal) { return onUiThread([&] { return writeOut(state().endPos, pVal); }); }

HRESULT SelectionFace::put_EndPos(LONG newVal)
{
    return onUiThread([&] {
        setEndPos(newVal);
        return S_OK;
    });
}

HRESULT SelectionFace::get_FadeInLen(LONG* pVal) { return onUiThread([&] { return writeOut(state().fadeInLen, pVal); }); }

HRESULT SelectionFace::put_FadeInLen(LONG newVal)
{
    return onUiThread([&] {
        setFadeInLen(newVal);
        return S_OK;
    });
}

HRESULT SelectionFace::get_FadeOutLen(LONG* pVal)
{
    return onUiThread([&] { return writeOut(state().fadeOutLen, pVal); });
}

HRESULT SelectionFace::put_FadeOutLen(LONG newVal)
{
    return onUiThread([&] {
        setFadeOutLen(newVal);
        return S_OK;
    });
}

HRESULT SelectionFace::get_SynchroFade(VARIANT_BOOL* pVal)
{
    return onUiThread([&] {
        return writeOut<VARIANT_BOOL>(state().synchroFade ? VARIANT_TRUE : VARIANT_FALSE, pVal);
    });
}

// synchroFade is a bool, and only VARIANT_TRUE (-1) sets it: after a put of 1 the field is false
// and get_SynchroFade returns 0. FadeEnabled, Visible and Enabled differ, as they keep the
// VARIANT_BOOL just as it came, so a 1 put there is read back as 1.
HRESULT SelectionFace::put_SynchroFade(VARIANT_BOOL newVal)
{
    return onUiThread([&] {
        state().synchroFade = newVal == VARIANT_TRUE;
        changeNotification();
        return S_OK;
    });
}

HRESULT SelectionFace::SetPos(LONG StartPos, LONG EndPos)
{
    return onUiThread([&] {
        setPos(StartPos, EndPos);
        return S_OK;
    });
}

HRESULT SelectionFace::Move(LONG newStart)
{
    return onUiThread([&] {
        moveTo(newStart);
        return S_OK;
    });
}

// The number is asked of index() at the time of the call; it is not a field of the state.
HRESULT SelectionFace::get_Index(LONG* pVal) { return onUiThread([&] { return writeOut(index(), pVal); }); }

HRESULT SelectionFace::get_Samples(LONG* pVal) { return onUiThread([&] { return writeOut(state().samples, pVal); }); }

HRESULT SelectionFace::get_StartOffset(LONG* pVal)
{
    return onUiThread([&] { return writeOut(state().startOffset, pVal); });
}

HRESULT SelectionFace::get_Color(OLE_COLOR* pVal) { return onUiThread([&] { return writeOut(state().color, pVal); }); }

HRESULT SelectionFace::put_Color(OLE_COLOR newVal)
{
    // The OLE_COLOR is kept unconverted, so the getter returns the value that was put, system
    // colour indexes included. There is no comparison with the old colour, so putting the same
    // value again still notifies.
    return onUiThread([&] { return storeAndNotify(state().color, newVal); });
}

HRESULT SelectionFace::get_ColorEnd(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().colorEnd, pVal); });
}

HRESULT SelectionFace::put_ColorEnd(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().colorEnd, newVal); });
}

HRESULT SelectionFace::get_SelectedColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().selectedColor, pVal); });
}

HRESULT SelectionFace::put_SelectedColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().selectedColor, newVal); });
}

HRESULT SelectionFace::get_SelectedColorEnd(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().selectedColorEnd, pVal); });
}

HRESULT SelectionFace::put_SelectedColorEnd(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().selectedColorEnd, newVal); });
}

HRESULT SelectionFace::get_ActivedColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().activedColor, pVal); });
}

HRESULT SelectionFace::put_ActivedColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().activedColor, newVal); });
}

HRESULT SelectionFace::get_ActivedColorEnd(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().activedColorEnd, pVal); });
}

HRESULT SelectionFace::put_ActivedColorEnd(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().activedColorEnd, newVal); });
}

HRESULT SelectionFace::get_BoundaryColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().boundaryColor, pVal); });
}

HRESULT SelectionFace::put_BoundaryColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().boundaryColor, newVal); });
}

HRESULT SelectionFace::get_SelectedBoundaryColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().selectedBoundaryColor, pVal); });
}

HRESULT SelectionFace::put_SelectedBoundaryColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().selectedBoundaryColor, newVal); });
}

HRESULT SelectionFace::get_ActivedBoundaryColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().activedBoundaryColor, pVal); });
}

HRESULT SelectionFace::put_ActivedBoundaryColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().activedBoundaryColor, newVal); });
}

HRESULT SelectionFace::get_TextColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().textColor, pVal); });
}

HRESULT SelectionFace::put_TextColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().textColor, newVal); });
}

HRESULT SelectionFace::get_WaveColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(state().waveColor, pVal); });
}

// Does not use storeAndNotify because the wave image has to be marked stale as well. The mark is
// set before the notification, so that a repaint it causes finds waveDirty already true and does
// not reuse the image in the old colour.
HRESULT SelectionFace::put_WaveColor(OLE_COLOR newVal)
{
    return onUiThread([&] {
        state().waveColor = newVal;
        state().waveDirty.store(true);
        changeNotification();
        return S_OK;
    });
}

// The colour is converted to ARGB before it is stored, unlike the colours above that stay
// OLE_COLOR. The field therefore holds a different format from the one that was put, and code that
// reads it must not convert it a second time. TickColor works the same way.
HRESULT SelectionFace::put_EnvelopeColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().envelopeColor, com::argbFromOleColor(newVal)); });
}

HRESULT SelectionFace::put_TickColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return storeAndNotify(state().tickColor, com::argbFromOleColor(newVal)); });
}

HRESULT SelectionFace::get_FadeEnabled(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(state().fadeEnabled, pVal); });
}

HRESULT SelectionFace::put_FadeEnabled(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndNotify(state().fadeEnabled, newVal); });
}

HRESULT SelectionFace::get_Visible(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(state().visible, pVal); });
}

HRESULT SelectionFace::put_Visible(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndNotify(state().visible, newVal); });
}

HRESULT SelectionFace::get_Enabled(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(state().enabled, pVal); });
}

HRESULT SelectionFace::put_Enabled(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return storeAndNotify(state().enabled, newVal); });
}

HRESULT SelectionFace::get_Text(BSTR* pVal) { return onUiThread([&] { return copyString(state().text, pVal); }); }

HRESULT SelectionFace::put_Text(BSTR newVal)
{
    return onUiThread([&] {
        const HRESULT hr = storeString(state().text, newVal);
        // On failure the caller gets the storing error and no change is reported.
        if (FAILED(hr))
            return hr;
        changeNotification();
        return S_OK;
    });
}

// Index goes to the parameter list unchecked by this member, and the list's own result is what the
// caller receives, here as in put_Param and AddParam.
HRESULT SelectionFace::get_Param(LONG Index, VARIANT* pVal)
{
    return onUiThread([&] { return state().params.get(Index, pVal); });
}

HRESULT SelectionFace::put_Param(LONG Index, VARIANT newVal)
{
    return onUiThread([&] { return state().params.put(Index, newVal); });
}

HRESULT SelectionFace::get_ParamCount(LONG* pVal)
{
    return onUiThread([&] { return writeOut(state().params.count(), pVal); });
}

HRESULT SelectionFace::AddParam(VARIANT Value) { return onUiThread([&] { return state().params.add(Value); }); }

// Returns S_OK whatever the list does with Index, so the result does not tell whether a parameter
// was removed; ParamCount before and after does.
HRESULT SelectionFace::DeleteParam(LONG Index)
{
    return onUiThread([&] {
        state().params.remove(Index);
        return S_OK;
    });
}

HRESULT SelectionFace::ClearParams()
{
    return onUiThread([&] {
        state().params.clear();
        return S_OK;
    });
}

// The ParamBy members read the same list as get_Param but write one fixed type instead of a
// VARIANT, and which type that is depends on the member called and not on the caller's variable.
HRESULT SelectionFace::get_ParamByLong(LONG Index, LONG* pVal)
{
    return onUiThread([&] { return state().params.byLong(Index, pVal); });
}

HRESULT SelectionFace::get_ParamByShort(LONG Index, VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return state().params.byShort(Index, pVal); });
}

HRESULT SelectionFace::get_ParamByBSTR(LONG Index, BSTR* pVal)
{
    return onUiThread([&] { return state().params.byBstr(Index, pVal); });
}

HRESULT SelectionFace::get_ParamByArrayPtr(LONG Index, LONG_PTR* pVal)
{
    return onUiThread([&] { return state().params.byArrayPtr(Index, pVal); });
}

}  // namespace nuv::automation
