// Members of IATimeLines whose work belongs to subsystems that are not built
// yet.  Each answers E_NOTIMPL until its subsystem lands and moves the
// definition into its own file.
#include "control/TimeLines.h"

namespace nuv::control {

// ---- external drag ----
HRESULT TimeLines::BeginMoveOut() { return onUiThread([&] { return E_NOTIMPL; }); }
HRESULT TimeLines::MouseMoveOut(LONG, LONG) { return onUiThread([&] { return E_NOTIMPL; }); }
HRESULT TimeLines::MouseDownOut(SHORT, SHORT, LONG) { return onUiThread([&] { return E_NOTIMPL; }); }
HRESULT TimeLines::MouseUpOut(SHORT, SHORT, IATimeLine**) { return onUiThread([&] { return E_NOTIMPL; }); }

}  // namespace nuv::control
