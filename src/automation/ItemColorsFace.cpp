// The members of CAItemColors: the five header colours.
#include "automation/ItemColorsFace.h"

#include "model/PropertyHelpers.h"

namespace nuv::automation {

using namespace model;  // the state and rules these members run

// Reads and writes five colours kept in one m_state record, entering onUiThread before the record
// is touched. A getter passes its field and the caller's pointer to writeOut. A setter names its
// field by a pointer to member and leaves the store to the shared write, so the five setters
// differ in nothing but that argument.
HRESULT ItemColorsFace::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

HRESULT ItemColorsFace::get_BackColor(OLE_COLOR* pVal)
{
    // The field is read inside the lambda, that is, after the guard has been entered and not while
    // the call is being set up.
    return onUiThread([&] { return writeOut(m_state.backColor, pVal); });
}

HRESULT ItemColorsFace::put_BackColor(OLE_COLOR newVal)
{
    // write's HRESULT becomes the member's answer, so a store that fails there reaches the host.
    return onUiThread([&] { return write(&ItemColorsState::backColor, newVal); });
}

HRESULT ItemColorsFace::get_CaptionColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.captionColor, pVal); });
}

HRESULT ItemColorsFace::put_CaptionColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ItemColorsState::captionColor, newVal); });
}

HRESULT ItemColorsFace::get_CaptionBackColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.captionBackColor, pVal); });
}

HRESULT ItemColorsFace::put_CaptionBackColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ItemColorsState::captionBackColor, newVal); });
}

HRESULT ItemColorsFace::get_BorderColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.borderColor, pVal); });
}

HRESULT ItemColorsFace::put_BorderColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ItemColorsState::borderColor, newVal); });
}

HRESULT ItemColorsFace::get_BoundaryCaptionColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.boundaryCaptionColor, pVal); });
}

HRESULT ItemColorsFace::put_BoundaryCaptionColor(OLE_COLOR newVal)
{
    return onUiThread([&] {
        return write(&ItemColorsState::boundaryCaptionColor, newVal);
    });
}

}  // namespace nuv::automation
