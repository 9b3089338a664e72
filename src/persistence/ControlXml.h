// The control's document: root Lines with the view and range values and an
// Items element holding one Effect element per line from index `flag` on.
// Lines before `flag` are neither written nor replaced.
#pragma once

#include "persistence/ControlDocumentAccess.h"
#include "persistence/DocumentRecords.h"
#include "persistence/XmlTextWriter.h"

#include <nuv/ComTypes.h>

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace nuv::model {
class ControlContext;
}

namespace nuv::persistence {

// `control` is the context the lines and selections read live under;
// `document` the control's stored values and its lines.
// With `maxUtf16Units`, a text that would be longer in UTF-16 ends the
// writing early with std::length_error (no BSTR could hold it).
std::string controlDocument(const model::ControlContext& control, const ControlDocumentAccess& document, SHORT flag,
                            uint64_t maxUtf16Units = UINT64_MAX);
// The same document through a writer (which may stream it to a file).
void writeControlDocument(XmlTextWriter& writer, const model::ControlContext& control,
                          const ControlDocumentAccess& document, SHORT flag);

// Applies the records of a control document: stores the values, replaces
// the lines from `flag` on with the document's lines and redraws.  All or
// nothing: when a line or selection cannot be created or memory runs out,
// that failure (std::bad_alloc thrown) with the control unchanged.
HRESULT readControl(model::ControlContext& control, ControlDocumentAccess& document, const DocumentRecords& records,
                    SHORT flag);
// The same from a parsed Lines element (S_FALSE, nothing read, for another element).
HRESULT readControl(model::ControlContext& control, ControlDocumentAccess& document, pugi::xml_node element,
                    SHORT flag);

// The text form: S_FALSE with nothing changed when the text is not one XML
// document with a Lines root, else as readControl.
HRESULT putControlDocument(model::ControlContext& control, ControlDocumentAccess& document, std::u16string_view text,
                           SHORT flag);

}  // namespace nuv::persistence
