// CAScrollBarOptions: steps, width and visibility of one of the control's
// scroll bars (the control owns HScroll and VScroll).  The steps are only
// stored; Width and Visible redraw the control the object was told.
#pragma once

#include "model/ControlContext.h"
#include "model/UiThread.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/TimeLinesInterfaces.h>

#include <span>

namespace nuv::model {

struct ScrollBarOptionsState {
    LONG largeChange = 5;
    LONG smallChange = 1;
    LONG width = 16;  // pixels
    ScrollVisibleType visible = vtAuto;
};

class ScrollBarOptions final
    : public nuv::com::ComObject<ScrollBarOptions, nuv::com::DispatchImpl<ScrollBarOptions, IAScrollBarOptions>>,
      public UiThreadBound {
public:
    static constexpr IID kImplementationId = {0x2E2170C2, 0xA3F2, 0x4F6C, {0x8F, 0x08, 0x1B, 0x8C, 0xA7, 0x9D, 0x42, 0x83}};

    // The class object's creation function.
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const nuv::com::DispatchMember<IAScrollBarOptions>> dispatchTable();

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

    // ---- IAScrollBarOptions ----
    HRESULT get_LargeChange(LONG* pVal) override;
    HRESULT put_LargeChange(LONG newVal) override;
    HRESULT get_SmallChange(LONG* pVal) override;
    HRESULT put_SmallChange(LONG newVal) override;
    HRESULT get_Width(LONG* pVal) override;
    HRESULT put_Width(LONG newVal) override;
    HRESULT get_Visible(ScrollVisibleType* pVal) override;
    HRESULT put_Visible(ScrollVisibleType newVal) override;

private:
    friend class nuv::com::ComObject<ScrollBarOptions, nuv::com::DispatchImpl<ScrollBarOptions, IAScrollBarOptions>>;
    ScrollBarOptions() = default;
    ~ScrollBarOptions() override = default;

    // Stores, then redraws when asked.
    template <class T>
    HRESULT write(T ScrollBarOptionsState::*field, T newVal, bool redraw);

    ScrollBarOptionsState m_state;
    ControlContext* m_control = nullptr;
};

}  // namespace nuv::model
