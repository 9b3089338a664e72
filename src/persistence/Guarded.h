// No exception crosses the automation boundary: a persistence member runs
// its body through guarded(), the component layer's exception translation.
#pragma once

#include "platform/com/ExceptionTranslation.h"

#include <utility>

namespace nuv::persistence {

template <class Body>
HRESULT guarded(Body&& body) noexcept
{
    return com::guardedCall(std::forward<Body>(body));
}

}  // namespace nuv::persistence
