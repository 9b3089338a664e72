// Brackets a bulk change in the control's BeginUpdate ... EndUpdate, so that
// the many change notifications of a document read render one frame at the
// end.  A null control does nothing.
#pragma once

#include "model/ControlContext.h"

namespace nuv::persistence {

class UpdateScope {
public:
    explicit UpdateScope(model::ControlContext* control) : m_control(control)
    {
        if (m_control)
            m_control->beginUpdate();
    }
    ~UpdateScope()
    {
        if (m_control)
            m_control->endUpdate();
    }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    model::ControlContext* m_control;
};

}  // namespace nuv::persistence
