// Steps, width and visibility of one of the control's
// scroll bars (the control owns HScroll and VScroll).  The steps are only
// stored; Width and Visible redraw the control the object was told.
//
// State and rules; the automation members are the face's (automation::ScrollBarOptionsFace).
#pragma once

#include "model/ControlContext.h"
#include "model/UiThread.h"
#include "platform/com/ComObject.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::model {

struct ScrollBarOptionsState {
    LONG largeChange = 5;
    LONG smallChange = 1;
    LONG width = 16;  // pixels
    ScrollVisibleType visible = vtAuto;
};

class ScrollBarOptions : public IAScrollBarOptions, public UiThreadBound {
public:
    // What the face answers with this part of itself (com::implementationOf<ScrollBarOptions>).
    static constexpr IID kImplementationId = {0x2E2170C2, 0xA3F2, 0x4F6C, {0x8F, 0x08, 0x1B, 0x8C, 0xA7, 0x9D, 0x42, 0x83}};

    // The control to redraw after a write; null detaches.  Not referenced.
    void setControl(ControlContext* control)
    {
        if (control)
            m_uiThread.bindTo(control->uiThreadId());
        m_control = control;
    }
    ControlContext* control() const { return m_control; }

    ScrollBarOptionsState& state() { return m_state; }
    const ScrollBarOptionsState& state() const { return m_state; }

protected:
    ScrollBarOptions() = default;
    virtual ~ScrollBarOptions() = default;

    // Stores, then redraws when asked.
    template <class T>
    HRESULT write(T ScrollBarOptionsState::*field, T newVal, bool redraw);

    ScrollBarOptionsState m_state;
    ControlContext* m_control = nullptr;
};

template <class T>
inline HRESULT ScrollBarOptions::write(T ScrollBarOptionsState::*field, T newVal, bool redraw)
{
    ControlContext* control = m_control;
    m_state.*field = newVal;
    if (control && redraw)
        control->refresh();
    return S_OK;
}

}  // namespace nuv::model
