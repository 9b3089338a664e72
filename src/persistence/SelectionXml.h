// The selection's document: root Selection, one child element per stored
// field in a fixed order, then EnvelopeValues (unless the envelope is the
// untouched default) and Params.
//
// The line and control documents embed selection elements; they write and
// read them through the element functions here, without a text round trip.
#pragma once

#include "persistence/DocumentRecords.h"
#include "persistence/XmlTextWriter.h"

#include <nuv/ComTypes.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace nuv::model {
class Selection;
}

namespace nuv::persistence {

// Appends the Selection element.
void writeSelection(XmlTextWriter& writer, const model::Selection& selection);
// The document text (UTF-8).
std::string selectionDocument(const model::Selection& selection);

// Applies the record of a Selection element to a selection that belongs to
// a control: stores the fields, rebuilds the envelope and the parameters,
// then the change notification and ItemChange.  Without a control nothing
// happens.
void readSelection(model::Selection& selection, const DocumentRecords& records, const SelectionRecord& record);
// The same from a parsed Selection element (nothing for another element).
void readSelection(model::Selection& selection, pugi::xml_node element);

// The text form: S_FALSE when the selection has a control and the text is
// not one XML document with a Selection root (nothing changed); S_OK
// otherwise.
HRESULT putSelectionDocument(model::Selection& selection, std::u16string_view text);

// A working file name taken from a document is used only when it names a
// file inside the working folder: no directory part, not "." or "..", not
// empty.
bool isBareFileName(std::u16string_view name);

}  // namespace nuv::persistence
