// The line's XML: text form, files, and the XML copy of a selection.
#include "model/Line.h"

namespace nuv::model {

HRESULT Line::get_XMLString(BSTR*) { return E_NOTIMPL; }
HRESULT Line::put_XMLString(BSTR) { return E_NOTIMPL; }
HRESULT Line::Save(BSTR) { return E_NOTIMPL; }
HRESULT Line::Load(BSTR) { return E_NOTIMPL; }
HRESULT Line::DuplicateSelection(LONG, IASelection**, IASelection**) { return E_NOTIMPL; }

}  // namespace nuv::model
