// Members of IATimeLines whose work belongs to subsystems that are not built
// yet.  Each answers E_NOTIMPL until its subsystem lands and moves the
// definition into its own file.
#include "control/TimeLines.h"

namespace nuv::control {


// ---- audio import: working files ----
HRESULT TimeLines::ClearNotUsesTempFile() { return E_NOTIMPL; }

// ---- external drag ----
HRESULT TimeLines::BeginMoveOut() { return E_NOTIMPL; }
HRESULT TimeLines::MouseMoveOut(LONG, LONG) { return E_NOTIMPL; }
HRESULT TimeLines::MouseDownOut(SHORT, SHORT, LONG) { return E_NOTIMPL; }
HRESULT TimeLines::MouseUpOut(SHORT, SHORT, IATimeLine**) { return E_NOTIMPL; }

}  // namespace nuv::control
