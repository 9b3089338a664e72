#include "persistence/ControlXml.h"

#include "control/TimeLines.h"
#include "model/Line.h"
#include "persistence/DocumentReader.h"
#include "persistence/LineXml.h"
#include "persistence/UpdateScope.h"
#include "persistence/XmlNumbers.h"
#include "persistence/XmlTextWriter.h"

#include "persistence/Utf.h"

#include <algorithm>
#include <vector>

namespace nuv::persistence {
namespace {

constexpr double kMinFramerate = 0.01;

// A missing element or one without a number keeps the field.
void readLong(const char* text, LONG& field)
{
    if (!text)
        return;
    if (auto value = scanInt32(text))
        field = *value;
}

void readShort(const char* text, SHORT& field)
{
    if (!text)
        return;
    if (auto value = scanInt16(text))
        field = *value;
}

size_t firstIndex(SHORT flag)
{
    return flag < 0 ? 0 : static_cast<size_t>(flag);
}

}  // namespace

std::string controlDocument(const control::TimeLines& control, SHORT flag)
{
    const control::TimeLinesState& s = control.state();
    const size_t first = firstIndex(flag);
    // Room for the usual size up front: growing a text of megabytes by
    // doubling copies it again and again.  Unused capacity is never touched.
    size_t selections = 0;
    for (size_t i = first; i < s.lines.size(); ++i)
        selections += s.lines[i] ? s.lines[i]->selections().size() : 0;
    std::string text;
    text.reserve(1024 + (s.lines.size() - std::min(first, s.lines.size())) * 512 + selections * 2048);
    XmlTextWriter writer(text);
    writer.openStart("Lines");
    writer.closeStart();
    writer.textElement("WorkingDir", utf8FromUtf16(s.workingDir));
    writer.intElement("Chamfer", s.chamfer);
    writer.intElement("StartView", s.startView);
    writer.intElement("EndView", s.endView);
    writer.intElement("MaxPos", s.maxPos);
    writer.intElement("MinPos", s.minPos);
    std::string rate;
    appendDouble(rate, s.recalcFramerate);
    writer.textElement("RecalcFramerate", rate);
    writer.intElement("FullZoom", s.fullZoom);
    writer.intElement("Envelope", s.envelope);
    writer.openStart("Items");
    if (first >= s.lines.size()) {
        writer.closeEmpty();
    } else {
        writer.closeStart();
        for (size_t i = first; i < s.lines.size(); ++i)
            if (s.lines[i])
                writeLine(writer, *s.lines[i]);
        writer.end("Items");
    }
    writer.end("Lines");
    return text;
}

void readControl(control::TimeLines& control, const DocumentRecords& records, SHORT flag)
{
    control::TimeLinesState& s = control.state();
    UpdateScope update(&control);
    const auto& f = records.control.value;

    readLong(f[kChamfer], s.chamfer);
    readLong(f[kStartView], s.startView);
    readLong(f[kEndView], s.endView);
    // The range follows the rule of the MinPos and MaxPos setters: a range
    // that is empty or inverted is not taken (it would pin the view to one
    // position that no member can leave).
    LONG minPos = s.minPos;
    LONG maxPos = s.maxPos;
    readLong(f[kMaxPos], maxPos);
    readLong(f[kMinPos], minPos);
    if (minPos < maxPos) {
        s.minPos = minPos;
        s.maxPos = maxPos;
    }
    // The rate divides positions everywhere: a document cannot take it below
    // the property's own floor, and text that is no finite number keeps it.
    if (f[kRecalcFramerate]) {
        if (auto rate = scanDouble(f[kRecalcFramerate]))
            s.recalcFramerate = std::max(*rate, kMinFramerate);
    }
    // FullZoom is the one value a document without it turns off.
    if (f[kFullZoom])
        readShort(f[kFullZoom], s.fullZoom);
    else
        s.fullZoom = 0;
    readShort(f[kEnvelope], s.envelope);

    // Lines from `flag` on leave the collection; a host that still holds
    // one keeps a detached line.
    const size_t first = firstIndex(flag);
    if (first < s.lines.size()) {
        std::vector<ComPtr<model::Line>> removed(s.lines.begin() + static_cast<std::ptrdiff_t>(first), s.lines.end());
        s.lines.erase(s.lines.begin() + static_cast<std::ptrdiff_t>(first), s.lines.end());
        for (auto& line : removed)
            if (line)
                line->detach();
    }

    const Span lines = records.control.lines;
    for (uint32_t i = lines.begin; i < lines.begin + lines.count; ++i) {
        IATimeLine* added = nullptr;
        if (FAILED(control.Add(&added)) || !added)
            continue;
        ComPtr<IATimeLine> line = ComPtr<IATimeLine>::adopt(added);
        if (auto* concrete = com::implementationOf<model::Line>(line.get()))
            readLine(*concrete, records, records.lines[i]);
    }

    // The selected line and the group anchor must name a line or none.
    const auto count = static_cast<LONG>(s.lines.size());
    if (s.selectedIndex >= count)
        s.selectedIndex = count - 1;
    if (s.groupAnchorLine >= count) {
        s.groupAnchorLine = -1;
        s.groupAnchorSelection = -1;
    }
    // The final EndUpdate of the scope renders the result; inside a host's
    // own BeginUpdate the frozen picture stays, as a Refresh would keep it.
}

void readControl(control::TimeLines& control, pugi::xml_node element, SHORT flag)
{
    DocumentRecords records;
    if (collectRecords(element, DocumentKind::kControl, records))
        readControl(control, records, flag);
}

HRESULT putControlDocument(control::TimeLines& control, std::u16string_view text, SHORT flag)
{
    DocumentReader reader;
    if (!reader.read(text, DocumentKind::kControl))
        return S_FALSE;
    readControl(control, reader.records(), flag);
    return S_OK;
}

}  // namespace nuv::persistence
