// What a member that reads a document holds while the host's handlers run
// (ItemCheck, ItemChange): the object itself and the control it belongs to.
// A handler may release the host's last reference to either; both stay
// alive until the member returns.
#pragma once

#include "model/ControlContext.h"

#include <nuv/ComPtr.h>
#include <nuv/TimeLinesInterfaces.h>

namespace nuv::automation {

template <class Interface>
class KeepAlive {
public:
    KeepAlive(Interface* self, model::ControlContext* control)
        : m_self(self), m_control(control ? control->keepAlive() : nullptr)
    {
    }

private:
    ComPtr<Interface> m_self;
    ComPtr<IUnknown> m_control;
};

}  // namespace nuv::automation
