/*
 * Turns a line into its Effect element and applies a parsed one back to a line. Reading runs in
 * three steps: prepareLine does the work that can fail and touches only a PreparedLine, storeLine
 * swaps the result into the line without throwing, and announceLine then fires the events. Both
 * readLine forms and putLineDocument end in that sequence. The records hold pointers into the
 * parsed text, so the tree or reader behind them has to outlive the whole call.
 */
#include "persistence/LineXml.h"

#include "audio/MissingPathMemo.h"

#include "events/EventSender.h"
#include "model/Line.h"
#include "platform/com/ComObject.h"
#include "persistence/DocumentReader.h"
#include "persistence/ParamsXml.h"
#include "persistence/SelectionXml.h"
#include "model/UpdateGuard.h"
#include "persistence/XmlNumbers.h"

#include "platform/com/Utf.h"

namespace nuv::persistence {
namespace {

// A missing element reads as 0; one without a number keeps the field.
template <class T>
void readNumber(const char* text, T& field)
{
    if (!text) {
        field = 0;
        return;
    }
    if (auto value = scanInt32(text))
        field = static_cast<T>(*value);
}

// The rule of readNumber with a 16-bit scan: a missing Checked clears the flag, while an empty
// Checked element leaves it as it was.
void readShort(const char* text, VARIANT_BOOL& field)
{
    if (!text) {
        field = 0;
        return;
    }
    if (auto value = scanInt16(text))
        field = *value;
}

}  // namespace

// The children go out in the order of kLineFieldNames. The collector tries the next name of that
// order first, so another order would still be read, but through a search for the names out of
// place.
void writeLine(XmlTextWriter& writer, const model::Line& line)
{
    const model::LineState& s = line.state();
    writer.openStart("Effect");
    writer.closeStart();
    writer.textElement("Caption", com::utf8FromUtf16(s.caption));
    writer.intElement("Checked", s.checked);
    writer.intElement("Enabled", s.enabled);
    writer.intElement("Start", s.startValue);
    writer.intElement("End", s.endValue);
    writer.intElement("Height", s.height);
    writer.openStart("Selections");
    // The start tag stays open until a selection is really there, so a list holding only emptied
    // slots is written as an empty element, just like a list without slots.
    bool any = false;
    for (const auto& selection : line.selections()) {
        if (!selection)
            continue;  // a slot emptied for a move in progress
        if (!any)
            writer.closeStart();
        any = true;
        writeSelection(writer, *selection);
    }
    if (any)
        writer.end("Selections");
    else
        writer.closeEmpty();
    writeParams(writer, s.params);
    writer.end("Effect");
}

std::string lineDocument(const model::Line& line)
{
    std::string text;
    XmlTextWriter writer(text);
    writeLine(writer, line);
    return text;
}

// Never touches the line itself, so an error code or an exception from here leaves it as it was;
// selections already created are dropped with `out`.
HRESULT prepareLine(model::ControlContext* control, bool envelopeMode, const DocumentRecords& records,
                    const LineRecord& record, PreparedLine& out)
{
    const auto& f = record.value;
    out.caption = f[kCaption] ? com::utf16FromUtf8(f[kCaption]) : std::u16string();
    readParams(records, record.params, out.params);
    // A line without a control takes no selections, so their records are
    // not read either.
    if (!control)
        return S_OK;
    // The span indexes the list shared by all lines of the document. If the first line has 3
    // selections and the second 2, the second line's span is begin 3, count 2, and the loop reads
    // records 3 and 4.
    const Span selections = record.selections;
    out.selections.reserve(selections.count);
    for (uint32_t i = selections.begin; i < selections.begin + selections.count; ++i) {
        ComPtr<IASelection> created;
        const HRESULT hr =
            CoCreateInstance(CLSID_CASelection, nullptr, CLSCTX_INPROC_SERVER, IID_IASelection, created.putVoid());
        if (FAILED(hr))
            return hr;
        ComPtr<model::Selection> selection(com::implementationOf<model::Selection>(created.get()));
        if (!selection)
            return E_UNEXPECTED;
        // As a selection added to a line of the control: the control's envelope colours first.
        selection->setEnvelopeColors(control->envelopeColor(), control->envelopeTickColor());
        const SelectionRecord& selectionRecord = records.selections[i];
        PreparedSelection prepared;
        prepareSelection(*selection, *control, envelopeMode, records, selectionRecord, prepared);
        storeSelection(*selection, *control, selectionRecord, prepared);  // nobody sees it yet
        out.selections.push_back(std::move(selection));
    }
    return S_OK;
}

// Caption and parameters are swapped, not copied, which needs no allocation; the line's former
// ones end up in `prepared` and go away with it.
void storeLine(model::Line& line, const LineRecord& record, PreparedLine& prepared) noexcept
{
    model::LineState& s = line.state();
    model::ControlContext* control = line.control();
    const auto& f = record.value;
    s.caption.swap(prepared.caption);
    readShort(f[kChecked], s.checked);
    readShort(f[kEnabled], s.enabled);
    readNumber(f[kLineStart], s.startValue);
    readNumber(f[kLineEnd], s.endValue);
    // Height departs from the missing-reads-as-0 rule: without the element the line takes its
    // control's line height, and without a control it keeps its own.
    if (f[kHeight]) {
        if (auto value = scanInt32(f[kHeight]))
            s.height = *value;
    } else if (control) {
        s.height = control->lineHeight();
    }
    s.params.swap(prepared.params);
    // The selections replace the old ones (which leave detached) only on a
    // line of a control.
    if (control)
        line.replaceSelections(prepared.selections);
    line.setDirty(true);
}

// Event handlers may take the line off its control or move selections, so the control is asked for
// again at each step and each selection is checked to be still on this line. The list passed in
// must be separate from the line's own, which may change during the loop.
void announceLine(model::Line& line, const std::vector<ComPtr<model::Selection>>& selections)
{
    // The clips' imports start here; the ones that name the same missing
    // file cost one stat together.
    const audio::MissingPathMemo missing;
    if (model::ControlContext* control = line.control())
        whileMemoryLasts([&] { control->events().fireItemCheck(line.index()); });
    for (const ComPtr<model::Selection>& selection : selections)
        if (line.control() && selection->line() == &line)
            announceSelection(*selection);
    if (model::ControlContext* control = line.control())
        whileMemoryLasts([&] { control->recalcHeaderWidth(); });
}

HRESULT readLine(model::Line& line, const DocumentRecords& records, const LineRecord& record)
{
    model::ControlContext* control = line.control();
    PreparedLine prepared;
    const bool envelopeMode = control && control->envelopeMode();
    if (const HRESULT hr = prepareLine(control, envelopeMode, records, record, prepared); FAILED(hr))
        return hr;
    // Declared before storing and alive until the return, so it spans both the change and its
    // events.
    const model::UpdateGuard update(control);
    // The new selections, held while their events run; storing swaps the old ones into the list.
    const std::vector<ComPtr<model::Selection>> added = prepared.selections;
    storeLine(line, record, prepared);
    announceLine(line, added);
    return record.value[kSelections] ? S_OK : S_FALSE;
}

HRESULT readLine(model::Line& line, pugi::xml_node element)
{
    // The records live only for this call and point into the caller's tree. Once collectRecords
    // has accepted an Effect root, its line record is the last one in the list.
    DocumentRecords records;
    if (!collectRecords(element, DocumentKind::kLine, records))
        return S_FALSE;
    return readLine(line, records, records.lines.back());
}

HRESULT putLineDocument(model::Line& line, std::u16string_view text)
{
    DocumentReader reader;
    if (!reader.read(text, DocumentKind::kLine))
        return S_FALSE;
    return readLine(line, reader.records(), reader.records().lines.back());
}

}  // namespace nuv::persistence
