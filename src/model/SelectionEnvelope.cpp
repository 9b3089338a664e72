// The selection's gain curve for the mixdown.
#include "model/Selection.h"

namespace nuv::model {

HRESULT Selection::GetLineArray(LONG, LONG, SAFEARRAY**) { return E_NOTIMPL; }

}  // namespace nuv::model
