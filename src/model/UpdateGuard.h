// Batches the redraws of a change that touches many parts: the control's
// BeginUpdate on construction, EndUpdate (one frame) on destruction, so an
// early return or an exception cannot leave the control frozen.  The guard
// keeps the control alive until that frame is shown, since the frame's
// events may make a host release it.  A null control does nothing.
#pragma once

#include "model/ControlContext.h"

namespace nuv::model {

class UpdateGuard {
public:
    explicit UpdateGuard(ControlContext* control) : m_control(control)
    {
        if (m_control) {
            m_keepAlive = m_control->keepAlive();
            m_control->beginUpdate();
        }
    }
    ~UpdateGuard()
    {
        if (m_control)
            m_control->endUpdate();
    }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    ControlContext* m_control;
    ComPtr<IUnknown> m_keepAlive;  // released after endUpdate
};

}  // namespace nuv::model
