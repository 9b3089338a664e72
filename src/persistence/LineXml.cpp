#include "persistence/LineXml.h"

#include "control/EventSender.h"
#include "model/Line.h"
#include "persistence/DocumentReader.h"
#include "persistence/ParamsXml.h"
#include "persistence/SelectionXml.h"
#include "persistence/UpdateScope.h"
#include "persistence/XmlNumbers.h"

#include "persistence/Utf.h"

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

void writeLine(XmlTextWriter& writer, const model::Line& line)
{
    const model::LineState& s = line.state();
    writer.openStart("Effect");
    writer.closeStart();
    writer.textElement("Caption", utf8FromUtf16(s.caption));
    writer.intElement("Checked", s.checked);
    writer.intElement("Enabled", s.enabled);
    writer.intElement("Start", s.startValue);
    writer.intElement("End", s.endValue);
    writer.intElement("Height", s.height);
    writer.openStart("Selections");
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

HRESULT readLine(model::Line& line, const DocumentRecords& records, const LineRecord& record)
{
    model::LineState& s = line.state();
    model::ControlContext* control = line.control();
    UpdateScope update(control);
    const auto& f = record.value;

    s.caption = f[kCaption] ? utf16FromUtf8(f[kCaption]) : std::u16string();
    readShort(f[kChecked], s.checked);
    if (control)
        control->events().fireItemCheck(line.index());
    readShort(f[kEnabled], s.enabled);
    readNumber(f[kLineStart], s.startValue);
    readNumber(f[kLineEnd], s.endValue);
    if (f[kHeight]) {
        if (auto value = scanInt32(f[kHeight]))
            s.height = *value;
    } else if (control) {
        s.height = control->lineHeight();
    }

    line.ClearSelections();
    // A line without a control adds no selections, so their records are
    // not applied either.
    const Span selections = record.selections;
    for (uint32_t i = selections.begin; i < selections.begin + selections.count && control && line.control(); ++i) {
        IASelection* created = nullptr;
        if (FAILED(line.AddSelection(&created)) || !created)
            continue;
        ComPtr<IASelection> added = ComPtr<IASelection>::adopt(created);
        if (auto* selection = com::implementationOf<model::Selection>(added.get()))
            readSelection(*selection, records, records.selections[i]);
        // A handler of ItemChange may take the line away from its control: the loop ends then.
    }

    s.params.clear();
    readParams(records, record.params, s.params);

    if (control && line.control())
        control->recalcHeaderWidth();
    return f[kSelections] ? S_OK : S_FALSE;
}

HRESULT readLine(model::Line& line, pugi::xml_node element)
{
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
