#include "model/ItemColors.h"

#include "model/Line.h"

#include <algorithm>
#include <mutex>

namespace nuv::model {
namespace {

// The button face lightened by 30 per channel, clamped, as a plain RGB value.
OLE_COLOR faceLightened()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    auto up = [](BYTE channel) { return static_cast<BYTE>(std::min(255, channel + 30)); };
    return RGB(up(GetRValue(face)), up(GetGValue(face)), up(GetBValue(face)));
}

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

ItemColorsState::ItemColorsState() : backColor(faceLightened()) {}

HRESULT ItemColors::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

std::span<const nuv::com::DispatchMember<IAItemColors>> ItemColors::dispatchTable() { return kMembers; }

HRESULT ItemColors::read(OLE_COLOR ItemColorsState::*field, OLE_COLOR* pVal) const
{
    if (!pVal)
        return E_POINTER;
    *pVal = m_state.*field;
    return S_OK;
}

HRESULT ItemColors::write(OLE_COLOR ItemColorsState::*field, OLE_COLOR newVal)
{
    ControlContext* control = m_control;
    if (!control) {
        m_state.*field = newVal;
        return S_OK;
    }
    {
        // A frame may be rendering on another thread; it reads the colours under the paint lock.
        std::lock_guard lock(control->paintLock());
        m_state.*field = newVal;
    }
    if (m_line)
        m_line->setDirty(true);
    control->refresh();
    return S_OK;
}

HRESULT ItemColors::get_BackColor(OLE_COLOR* pVal) { return read(&ItemColorsState::backColor, pVal); }
HRESULT ItemColors::put_BackColor(OLE_COLOR newVal) { return write(&ItemColorsState::backColor, newVal); }
HRESULT ItemColors::get_CaptionColor(OLE_COLOR* pVal) { return read(&ItemColorsState::captionColor, pVal); }
HRESULT ItemColors::put_CaptionColor(OLE_COLOR newVal) { return write(&ItemColorsState::captionColor, newVal); }
HRESULT ItemColors::get_CaptionBackColor(OLE_COLOR* pVal) { return read(&ItemColorsState::captionBackColor, pVal); }
HRESULT ItemColors::put_CaptionBackColor(OLE_COLOR newVal) { return write(&ItemColorsState::captionBackColor, newVal); }
HRESULT ItemColors::get_BorderColor(OLE_COLOR* pVal) { return read(&ItemColorsState::borderColor, pVal); }
HRESULT ItemColors::put_BorderColor(OLE_COLOR newVal) { return write(&ItemColorsState::borderColor, newVal); }
HRESULT ItemColors::get_BoundaryCaptionColor(OLE_COLOR* pVal) { return read(&ItemColorsState::boundaryCaptionColor, pVal); }
HRESULT ItemColors::put_BoundaryCaptionColor(OLE_COLOR newVal)
{
    return write(&ItemColorsState::boundaryCaptionColor, newVal);
}

}  // namespace nuv::model
