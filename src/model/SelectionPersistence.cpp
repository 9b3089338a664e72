// The selection's XML: text form, files.
#include "model/Selection.h"

namespace nuv::model {

HRESULT Selection::get_XMLString(BSTR*) { return E_NOTIMPL; }
HRESULT Selection::put_XMLString(BSTR) { return E_NOTIMPL; }
HRESULT Selection::Save(BSTR) { return E_NOTIMPL; }
HRESULT Selection::Load(BSTR) { return E_NOTIMPL; }

}  // namespace nuv::model
