// The selection's document: root Selection, one child element per stored
// field in a fixed order, then EnvelopeValues (unless the envelope is the
// untouched default) and Params.
//
// The line and control documents embed selection elements; they write and
// read them through the element functions here, without a text round trip.
#pragma once

#include "audio/Envelope.h"
#include "model/ParamList.h"
#include "persistence/DocumentRecords.h"
#include "persistence/XmlTextWriter.h"

#include <nuv/ComTypes.h>

#include <pugixml.hpp>

#include <new>

#include <string>
#include <string_view>

namespace nuv::model {
class ControlContext;
class Selection;
}

namespace nuv::persistence {

// Appends the Selection element.
void writeSelection(XmlTextWriter& writer, const model::Selection& selection);
// The document text (UTF-8).
std::string selectionDocument(const model::Selection& selection);

// Reading a record is split so that a document is stored whole or not at
// all: everything that allocates is prepared first (and may throw
// std::bad_alloc with nothing changed), storing cannot fail, and the
// notifications and events come last.
struct PreparedSelection {
    std::u16string toolTipText;
    std::u16string text;
    std::u16string fileName;
    std::u16string outFileName;
    audio::Envelope envelope;  // the selection's, with the document's range and points
    model::ParamList params;
};
// `control` is the one the selection belongs to or is about to join;
// `envelopeMode` its Envelope flag as it will be when the selection is
// stored (a control document carries its own flag ahead of its lines).
void prepareSelection(const model::Selection& selection, model::ControlContext& control, bool envelopeMode,
                      const DocumentRecords& records, const SelectionRecord& record, PreparedSelection& prepared);
void storeSelection(model::Selection& selection, model::ControlContext& control, const SelectionRecord& record,
                    PreparedSelection& prepared) noexcept;
// The tooltip, the envelope's screen geometry, the change notification and
// ItemChange; nothing when the selection has no control (any more).
void announceSelection(model::Selection& selection);

// Announcing comes after the document is stored: a redraw or an event that
// cannot be made for want of memory is left out, and the read still succeeds.
template <class Step>
void whileMemoryLasts(Step&& step) noexcept
{
    try {
        step();
    } catch (const std::bad_alloc&) {
    }
}

// All three on a selection that belongs to a control: stores the fields,
// rebuilds the envelope and the parameters, then the change notification
// and ItemChange.  Without a control nothing happens.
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
