// The line's document: root Effect with the line's values, a Selections
// element holding one Selection element per selection, and Params.
#pragma once

#include "persistence/DocumentRecords.h"
#include "persistence/XmlTextWriter.h"

#include <nuv/ComTypes.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace nuv::model {
class Line;
}

namespace nuv::persistence {

// Appends the Effect element.
void writeLine(XmlTextWriter& writer, const model::Line& line);
std::string lineDocument(const model::Line& line);

// Applies the record of an Effect element to the line: its values, its
// selections (only when it belongs to a control; the list is replaced) and
// its parameters.  Returns S_FALSE when the element has no Selections child
// (everything else is still read), S_OK otherwise.
HRESULT readLine(model::Line& line, const DocumentRecords& records, const LineRecord& record);
// The same from a parsed Effect element (S_FALSE, nothing read, for another element).
HRESULT readLine(model::Line& line, pugi::xml_node element);

// The text form: S_FALSE with nothing changed when the text is not one XML
// document with an Effect root; else the result of readLine.
HRESULT putLineDocument(model::Line& line, std::u16string_view text);

}  // namespace nuv::persistence
