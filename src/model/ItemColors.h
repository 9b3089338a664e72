// The header colours of a line.  Every line owns three sets
// (normal, selected, disabled); a set told its control redraws the control
// on every write (and marks the line that told it dirty, so that its cached
// picture is not reused), a set without one only stores.
//
// State and rules; the automation members are the face's (automation::ItemColorsFace).
#pragma once

#include "model/ControlContext.h"
#include "model/UiThread.h"
#include "platform/com/ComObject.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::model {

class Line;

// The five colours, OLE_COLOR as written (system colours stay unresolved).
struct ItemColorsState {
    ItemColorsState();  // BackColor derives from the button face at creation

    OLE_COLOR backColor = 0;  // button face + 30 per channel
    OLE_COLOR borderColor = 0x80000010;
    OLE_COLOR captionColor = 0x80000012;
    OLE_COLOR captionBackColor = 0x8000000F;
    OLE_COLOR boundaryCaptionColor = 0x80000012;
};

class ItemColors : public IAItemColors, public UiThreadBound {
public:
    // What the face answers with this part of itself (com::implementationOf<ItemColors>).
    static constexpr IID kImplementationId = {0x535A9345, 0x0A09, 0x4AAE, {0xB0, 0x82, 0x17, 0x8F, 0xD4, 0x72, 0xFA, 0x6F}};

    // The control to redraw after a write and the line whose header shows
    // the set; null detaches.  Neither is referenced.
    void setControl(ControlContext* control, Line* line = nullptr)
    {
        if (control)
            m_uiThread.bindTo(control->uiThreadId());
        m_control = control;
        m_line = control ? line : nullptr;
    }
    ControlContext* control() const { return m_control; }

    ItemColorsState& state() { return m_state; }
    const ItemColorsState& state() const { return m_state; }

protected:
    ItemColors() = default;
    virtual ~ItemColors() = default;

    HRESULT write(OLE_COLOR ItemColorsState::*field, OLE_COLOR newVal);

    ItemColorsState m_state;
    ControlContext* m_control = nullptr;
    Line* m_line = nullptr;
};

}  // namespace nuv::model
