// The control's document: root Lines with the view and range values and an
// Items element holding one Effect element per line from index `flag` on.
// Lines before `flag` are neither written nor replaced.
#pragma once

#include "persistence/DocumentRecords.h"

#include <nuv/ComTypes.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace nuv::control {
class TimeLines;
}

namespace nuv::persistence {

std::string controlDocument(const control::TimeLines& control, SHORT flag);

// Applies the records of a control document: stores the values, replaces
// the lines from `flag` on with the document's lines and redraws.
void readControl(control::TimeLines& control, const DocumentRecords& records, SHORT flag);
// The same from a parsed Lines element (nothing for another element).
void readControl(control::TimeLines& control, pugi::xml_node element, SHORT flag);

// The text form: S_FALSE with nothing changed when the text is not one XML
// document with a Lines root, else S_OK.
HRESULT putControlDocument(control::TimeLines& control, std::u16string_view text, SHORT flag);

}  // namespace nuv::persistence
