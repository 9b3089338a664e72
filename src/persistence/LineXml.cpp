#include "persistence/LineXml.h"

#include "control/EventSender.h"
#include "model/Line.h"
#include "persistence/ParamsXml.h"
#include "persistence/SelectionXml.h"
#include "persistence/UpdateScope.h"
#include "persistence/XmlNumbers.h"
#include "persistence/XmlParse.h"

#include "persistence/Utf.h"

namespace nuv::persistence {
namespace {

// A missing element reads as 0; one without a number keeps the field.
template <class T>
void readNumber(pugi::xml_node node, T& field)
{
    if (!node) {
        field = 0;
        return;
    }
    if (auto value = scanInt32(elementValue(node)))
        field = static_cast<T>(*value);
}

void readShort(pugi::xml_node node, VARIANT_BOOL& field)
{
    if (!node) {
        field = 0;
        return;
    }
    if (auto value = scanInt16(elementValue(node)))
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

HRESULT readLine(model::Line& line, pugi::xml_node element)
{
    model::LineState& s = line.state();
    model::ControlContext* control = line.control();
    UpdateScope update(control);

    s.caption = utf16FromUtf8(elementText(element.child("Caption")));
    readShort(element.child("Checked"), s.checked);
    if (control)
        control->events().fireItemCheck(line.index());
    readShort(element.child("Enabled"), s.enabled);
    readNumber(element.child("Start"), s.startValue);
    readNumber(element.child("End"), s.endValue);
    if (pugi::xml_node height = element.child("Height")) {
        if (auto value = scanInt32(elementValue(height)))
            s.height = *value;
    } else if (control) {
        s.height = control->lineHeight();
    }

    line.ClearSelections();
    const pugi::xml_node selections = element.child("Selections");
    // A line without a control adds no selections, so their documents are
    // not read either.
    if (control && line.control()) {
        for (pugi::xml_node child = selections.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || !nameIs(child.name(), "Selection"))
                continue;
            IASelection* created = nullptr;
            if (FAILED(line.AddSelection(&created)) || !created)
                continue;
            ComPtr<IASelection> added = ComPtr<IASelection>::adopt(created);
            if (auto* selection = com::implementationOf<model::Selection>(added.get()))
                readSelection(*selection, child);
            if (!line.control())
                break;  // a handler of ItemChange took the line away from its control
        }
    }

    s.params.clear();
    readParams(element.child("Params"), s.params);

    if (control && line.control())
        control->recalcHeaderWidth();
    return selections ? S_OK : S_FALSE;
}

HRESULT putLineDocument(model::Line& line, std::u16string_view text)
{
    Utf8Text utf8 = utf8TextFromUtf16(text);
    pugi::xml_document doc;
    pugi::xml_node root = parseDocumentInPlace(doc, utf8.data.get(), utf8.size, "Effect");
    if (!root)
        return S_FALSE;
    return readLine(line, root);
}

}  // namespace nuv::persistence
