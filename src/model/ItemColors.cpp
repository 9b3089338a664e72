/*
 * Sets the default header colours and stores single changes, redrawing if a control is set.
 */
#include "model/ItemColors.h"

#include "model/Line.h"
#include "model/PropertyHelpers.h"

namespace nuv::model {
ItemColorsState::ItemColorsState() : backColor(shiftChannels(GetSysColor(COLOR_BTNFACE), 30)) {}

HRESULT ItemColors::write(OLE_COLOR ItemColorsState::*field, OLE_COLOR newVal)
{
    ControlContext* control = m_control;
    m_state.*field = newVal;
    if (!control)
        return S_OK;
    // Must precede the refresh, or the redraw could reuse the cached picture.
    if (m_line)
        m_line->setDirty(true);
    control->refresh();
    return S_OK;
}

}  // namespace nuv::model
