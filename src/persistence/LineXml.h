// The line's document: root Effect with the line's values, a Selections
// element holding one Selection element per selection, and Params.
#pragma once

#include "model/ParamList.h"
#include "model/Selection.h"
#include "persistence/DocumentRecords.h"
#include "persistence/XmlTextWriter.h"

#include <nuv/ComPtr.h>
#include <nuv/ComTypes.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace nuv::model {
class ControlContext;
class Line;
class Selection;
}

namespace nuv::persistence {

// Appends the Effect element.
void writeLine(XmlTextWriter& writer, const model::Line& line);
std::string lineDocument(const model::Line& line);

// Reading a line record in the three steps of a selection's (SelectionXml.h).
// The prepared selections are fresh objects with their records stored.
struct PreparedLine {
    std::u16string caption;
    model::ParamList params;
    std::vector<ComPtr<model::Selection>> selections;
};
// `control`: the line's control, or the one it is about to join (null: no
// selections); `envelopeMode`: that control's Envelope flag once the line is
// stored.  A failure (allocation, or creating a selection) changes nothing.
HRESULT prepareLine(model::ControlContext* control, bool envelopeMode, const DocumentRecords& records,
                    const LineRecord& record, PreparedLine& out);
void storeLine(model::Line& line, const LineRecord& record, PreparedLine& prepared) noexcept;
// ItemCheck, then each of `selections` still on the line announced, then the header width.
void announceLine(model::Line& line, const std::vector<ComPtr<model::Selection>>& selections);

// Applies the record of an Effect element to the line: its values, its
// selections (only when it belongs to a control; the list is replaced) and
// its parameters.  Returns S_FALSE when the element has no Selections child
// (everything else is still read), S_OK otherwise; a failure of
// prepareLine with nothing changed.
HRESULT readLine(model::Line& line, const DocumentRecords& records, const LineRecord& record);
// The same from a parsed Effect element (S_FALSE, nothing read, for another element).
HRESULT readLine(model::Line& line, pugi::xml_node element);

// The text form: S_FALSE with nothing changed when the text is not one XML
// document with an Effect root; else the result of readLine.
HRESULT putLineDocument(model::Line& line, std::u16string_view text);

}  // namespace nuv::persistence
