// The members of CAScale: colours, type, visibility, selection and zoom buttons of the scale.
#include "automation/ScaleFace.h"

#include "model/PropertyHelpers.h"

namespace nuv::automation {

using namespace model;  // the state and rules these members run

// Gives the host the scale's colours, type, visibility, zoom buttons, selection range and caption
// font, with the bodies run inside onUiThread. Plain properties are read from m_state by writeOut
// and stored by write, which is told the field by a pointer to member. The selection edges, the
// position and the font do not take that plain store path: they go through model methods of their
// own.
HRESULT ScaleFace::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

HRESULT ScaleFace::get_BorderColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.borderColor, pVal); });
}

HRESULT ScaleFace::put_BorderColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::borderColor, newVal); });
}

HRESULT ScaleFace::get_BackColor(OLE_COLOR* pVal) { return onUiThread([&] { return writeOut(m_state.backColor, pVal); }); }

HRESULT ScaleFace::put_BackColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::backColor, newVal); });
}

HRESULT ScaleFace::get_CaptionsColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.captionsColor, pVal); });
}

HRESULT ScaleFace::put_CaptionsColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::captionsColor, newVal); });
}

HRESULT ScaleFace::get_TickColor(OLE_COLOR* pVal) { return onUiThread([&] { return writeOut(m_state.tickColor, pVal); }); }

HRESULT ScaleFace::put_TickColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::tickColor, newVal); });
}

HRESULT ScaleFace::get_Visible(VARIANT_BOOL* pVal) { return onUiThread([&] { return writeOut(m_state.visible, pVal); }); }

HRESULT ScaleFace::put_Visible(VARIANT_BOOL newVal)
{
    // Flags, colours and the scale type share this one store call, with the field's type following
    // from the member pointer.
    return onUiThread([&] { return write(&ScaleState::visible, newVal); });
}

HRESULT ScaleFace::get_ZoomButtons(VARIANT_BOOL* pVal)
{
    return onUiThread([&] { return writeOut(m_state.zoomButtons, pVal); });
}

HRESULT ScaleFace::put_ZoomButtons(VARIANT_BOOL newVal)
{
    return onUiThread([&] { return write(&ScaleState::zoomButtons, newVal); });
}

HRESULT ScaleFace::get_SelectedColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.selectedColor, pVal); });
}

HRESULT ScaleFace::put_SelectedColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ScaleState::selectedColor, newVal); });
}

HRESULT ScaleFace::get_ScaleType(ScaleType* pVal) { return onUiThread([&] { return writeOut(m_state.scaleType, pVal); }); }

HRESULT ScaleFace::put_ScaleType(ScaleType newVal)
{
    // The value is handed on without a check against the ScaleType enumerators, so a number from a
    // host reaches write as it came.
    return onUiThread([&] { return write(&ScaleState::scaleType, newVal); });
}

HRESULT ScaleFace::get_StartSelect(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.startSelect, pVal); }); }

HRESULT ScaleFace::get_EndSelect(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.endSelect, pVal); }); }

HRESULT ScaleFace::put_StartSelect(LONG newVal)
{
    // The field and the number beside it form a pair: startSelect goes with 1 here and endSelect
    // with 2 in put_EndSelect. Change them together, or the wrong edge is named to
    // writeSelectEdge.
    return onUiThread([&] { return writeSelectEdge(&ScaleState::startSelect, 1, newVal); });
}

HRESULT ScaleFace::put_EndSelect(LONG newVal)
{
    return onUiThread([&] { return writeSelectEdge(&ScaleState::endSelect, 2, newVal); });
}

HRESULT ScaleFace::SelectionRange(LONG StartSelect, LONG EndSelect)
{
    // Both edges go to the model in one call, so it can judge them as a pair, which two separate
    // edge setters do not allow.
    return onUiThread([&] { return selectRange(StartSelect, EndSelect); });
}

HRESULT ScaleFace::SetPos(LONG newVal)
{
    return onUiThread([&] { return setPos(newVal); });
}

HRESULT ScaleFace::get_CaptionFont(IFontDisp** pVal)
{
    // The font is an object and not a plain value, so captionFont fills pVal in place of writeOut.
    return onUiThread([&] { return captionFont(pVal); });
}

HRESULT ScaleFace::putref_CaptionFont(IFontDisp* newVal)
{
    // As a putref member this takes an object reference from the host; what is kept of it is
    // decided in setCaptionFont.
    return onUiThread([&] { return setCaptionFont(newVal); });
}

}  // namespace nuv::automation
