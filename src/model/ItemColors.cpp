/*
 * Holds one set of five header colours behind COM properties. Getters and setters run through
 * onUiThread; getters copy a field out, while the setters share one write path that stores the
 * colour and, if a control is known, marks the line dirty and redraws. The control and line come
 * from setControl and are plain pointers, so whoever set them must clear them before either goes
 * away.
 */
#include "model/ItemColors.h"

#include "model/Line.h"
#include "model/PropertyHelpers.h"

namespace nuv::model {
namespace {

// Automation clients call by these numbers, so an id must keep its property; 4 and 6 are not
// assigned here.
const nuv::com::DispatchMember<IAItemColors> kMembers[] = {
    NUV_DISP_GET(1, IAItemColors, BackColor),
    NUV_DISP_PUT(1, IAItemColors, BackColor),
    NUV_DISP_GET(2, IAItemColors, CaptionColor),
    NUV_DISP_PUT(2, IAItemColors, CaptionColor),
    NUV_DISP_GET(3, IAItemColors, CaptionBackColor),
    NUV_DISP_PUT(3, IAItemColors, CaptionBackColor),
    NUV_DISP_GET(5, IAItemColors, BorderColor),
    NUV_DISP_PUT(5, IAItemColors, BorderColor),
    NUV_DISP_GET(7, IAItemColors, BoundaryCaptionColor),
    NUV_DISP_PUT(7, IAItemColors, BoundaryCaptionColor),
};

}  // namespace

// The button face is read once, at construction, so this colour does not follow a later change of
// the system colours.
ItemColorsState::ItemColorsState() : backColor(shiftChannels(GetSysColor(COLOR_BTNFACE), 30)) {}

HRESULT ItemColors::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

std::span<const nuv::com::DispatchMember<IAItemColors>> ItemColors::dispatchTable() { return kMembers; }

// The field is chosen by member pointer, which gives the setters one common rule. The value is
// stored before the redraw, so the redraw already sees it, and it is stored even without a
// control.
HRESULT ItemColors::write(OLE_COLOR ItemColorsState::*field, OLE_COLOR newVal)
{
    ControlContext* control = m_control;
    m_state.*field = newVal;
    if (!control)
        return S_OK;
    if (m_line)
        m_line->setDirty(true);
    control->refresh();
    return S_OK;
}

HRESULT ItemColors::get_BackColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.backColor, pVal); });
}
HRESULT ItemColors::put_BackColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ItemColorsState::backColor, newVal); });
}
HRESULT ItemColors::get_CaptionColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.captionColor, pVal); });
}
HRESULT ItemColors::put_CaptionColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ItemColorsState::captionColor, newVal); });
}
HRESULT ItemColors::get_CaptionBackColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.captionBackColor, pVal); });
}
HRESULT ItemColors::put_CaptionBackColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ItemColorsState::captionBackColor, newVal); });
}
HRESULT ItemColors::get_BorderColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.borderColor, pVal); });
}
HRESULT ItemColors::put_BorderColor(OLE_COLOR newVal)
{
    return onUiThread([&] { return write(&ItemColorsState::borderColor, newVal); });
}
HRESULT ItemColors::get_BoundaryCaptionColor(OLE_COLOR* pVal)
{
    return onUiThread([&] { return writeOut(m_state.boundaryCaptionColor, pVal); });
}
HRESULT ItemColors::put_BoundaryCaptionColor(OLE_COLOR newVal)
{
    return onUiThread([&] {
        return write(&ItemColorsState::boundaryCaptionColor, newVal);
    });
}

}  // namespace nuv::model
