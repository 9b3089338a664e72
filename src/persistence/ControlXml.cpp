#include "persistence/ControlXml.h"

#include "audio/MissingPathMemo.h"

#include "model/ControlContext.h"
#include "model/Line.h"
#include "model/UpdateGuard.h"
#include "persistence/DocumentReader.h"
#include "persistence/LineXml.h"
#include "platform/com/ComObject.h"
#include "persistence/XmlNumbers.h"
#include "persistence/XmlTextWriter.h"

#include "platform/com/Utf.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace nuv::persistence {
namespace {

// How much text is written between two counts of its UTF-16 length.
constexpr std::size_t kLengthCheckBytes = std::size_t{16} << 20;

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

// The editing extensions: an element only for a value other than its
// default, so a control without them writes the document it always wrote.
void writeEditingOptions(XmlTextWriter& writer, const model::EditingOptions& options)
{
    const model::EditingOptions defaults;
    if (options.snapMode != defaults.snapMode)
        writer.intElement("SnapMode", options.snapMode);
    if (options.snapDistance != defaults.snapDistance)
        writer.intElement("SnapDistance", options.snapDistance);
    if (options.scaleSteps != defaults.scaleSteps)
        writer.intElement("ScaleSteps", options.scaleSteps);
    if (options.waveDetail != defaults.waveDetail)
        writer.intElement("WaveDetail", options.waveDetail);
}

// A missing element keeps the value; a present one passes the property's rule.
void readEditingOptions(const std::array<const char*, kControlFieldCount>& f, model::EditingOptions& options)
{
    using model::EditingOptions;
    const auto read = [&](ControlField field, LONG& target, LONG (*rule)(LONG)) {
        LONG value = target;
        readLong(f[field], value);
        target = rule(value);
    };
    read(kSnapMode, options.snapMode, &EditingOptions::snapModeOf);
    read(kSnapDistance, options.snapDistance, &EditingOptions::snapDistanceOf);
    read(kScaleSteps, options.scaleSteps, &EditingOptions::modeOf);
    read(kWaveDetail, options.waveDetail, &EditingOptions::modeOf);
}

size_t firstIndex(SHORT flag)
{
    return flag < 0 ? 0 : static_cast<size_t>(flag);
}

}  // namespace

std::string controlDocument(const model::ControlContext& control, const ControlDocumentAccess& document, SHORT flag,
                            uint64_t maxUtf16Units)
{
    const LONG count = document.lineCount();
    const auto first = static_cast<LONG>(firstIndex(flag));
    // Room for the usual size up front: growing a text of megabytes by
    // doubling copies it again and again.  Unused capacity is never touched.
    size_t selections = 0;
    for (LONG i = first; i < count; ++i)
        if (const model::Line* line = document.lineAt(i))
            selections += line->selections().size();
    std::string text;
    text.reserve(1024 + static_cast<size_t>(std::max(count - first, LONG{0})) * 512 + selections * 2048);
    XmlTextWriter writer(text);
    // Counted a chunk at a time while it is written, so a text too long for
    // a BSTR is given up at the limit, not after gigabytes more.
    uint64_t units = 0;
    std::size_t counted = 0;
    const auto countUnits = [&](std::string& written) {
        units += com::utf16UnitsAtMost(std::string_view(written).substr(counted));
        counted = written.size();
        if (units > maxUtf16Units)
            throw std::length_error("the document is longer than a string can be");
    };
    if (maxUtf16Units != UINT64_MAX)
        writer.setSink(countUnits, kLengthCheckBytes);
    writeControlDocument(writer, control, document, flag);
    if (maxUtf16Units != UINT64_MAX)
        countUnits(text);
    return text;
}

void writeControlDocument(XmlTextWriter& writer, const model::ControlContext& control,
                          const ControlDocumentAccess& document, SHORT flag)
{
    const ControlDocumentValues v = document.documentValues();
    const LONG count = document.lineCount();
    const auto first = static_cast<LONG>(firstIndex(flag));
    writer.openStart("Lines");
    writer.closeStart();
    writer.textElement("WorkingDir", com::utf8FromUtf16(control.workingDir()));
    writer.intElement("Chamfer", v.chamfer);
    writer.intElement("StartView", v.startView);
    writer.intElement("EndView", v.endView);
    writer.intElement("MaxPos", v.maxPos);
    writer.intElement("MinPos", v.minPos);
    std::string rate;
    appendDouble(rate, v.recalcFramerate);
    writer.textElement("RecalcFramerate", rate);
    writer.intElement("FullZoom", v.fullZoom);
    writer.intElement("Envelope", v.envelope);
    writeEditingOptions(writer, v.editing);
    writer.openStart("Items");
    if (first >= count) {
        writer.closeEmpty();
    } else {
        writer.closeStart();
        for (LONG i = first; i < count; ++i)
            if (const model::Line* line = document.lineAt(i))
                writeLine(writer, *line);
        writer.end("Items");
    }
    writer.end("Lines");
}

namespace {

// The values of a control document over the control's current ones.
ControlDocumentValues documentValuesOf(const ControlDocumentAccess& document, const ControlRecord& record)
{
    ControlDocumentValues v = document.documentValues();
    const auto& f = record.value;
    readLong(f[kChamfer], v.chamfer);
    readLong(f[kStartView], v.startView);
    readLong(f[kEndView], v.endView);
    // The range follows the rule of the MinPos and MaxPos setters: a range
    // that is empty or inverted is not taken (it would pin the view to one
    // position that no member can leave).
    LONG minPos = v.minPos;
    LONG maxPos = v.maxPos;
    readLong(f[kMaxPos], maxPos);
    readLong(f[kMinPos], minPos);
    if (minPos < maxPos) {
        v.minPos = minPos;
        v.maxPos = maxPos;
    }
    // The rate divides positions everywhere: a document cannot take it below
    // the property's own floor, and text that is no finite number keeps it.
    if (f[kRecalcFramerate]) {
        if (auto rate = scanDouble(f[kRecalcFramerate]))
            v.recalcFramerate = std::max(*rate, kMinFramerate);
    }
    // FullZoom is the one value a document without it turns off.
    if (f[kFullZoom])
        readShort(f[kFullZoom], v.fullZoom);
    else
        v.fullZoom = 0;
    readShort(f[kEnvelope], v.envelope);
    readEditingOptions(f, v.editing);
    return v;
}

}  // namespace

// Everything that can fail is done before the control changes: the new
// lines are created and filled while nobody sees them.  Then they replace
// the lines from `flag` on in one step, and the events come last.
HRESULT readControl(model::ControlContext& control, ControlDocumentAccess& document, const DocumentRecords& records,
                    SHORT flag)
{
    const ControlDocumentValues values = documentValuesOf(document, records.control);

    const Span span = records.control.lines;
    std::vector<ComPtr<model::Line>> lines;
    std::vector<PreparedLine> prepared(span.count);
    lines.reserve(span.count);
    for (uint32_t i = 0; i < span.count; ++i) {
        ComPtr<IATimeLine> created;
        HRESULT hr = CoCreateInstance(CLSID_CATimeLine, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLine, created.putVoid());
        if (FAILED(hr))
            return hr;
        ComPtr<model::Line> line(com::implementationOf<model::Line>(created.get()));
        if (!line)
            return E_UNEXPECTED;
        // The document's Envelope flag, read ahead of its lines, is the one
        // their selections' envelopes follow StartPos and EndPos under.
        hr = prepareLine(&control, values.envelope != VARIANT_FALSE, records, records.lines[span.begin + i],
                         prepared[i]);
        if (FAILED(hr))
            return hr;
        lines.push_back(std::move(line));
    }
    // Held for the events below, which may take the lines out again.
    std::vector<std::vector<ComPtr<model::Selection>>> added;
    added.reserve(span.count);
    for (const PreparedLine& line : prepared)
        added.push_back(line.selections);

    const model::UpdateGuard update(&control);
    document.replaceLinesFrom(static_cast<LONG>(firstIndex(flag)), lines);  // may throw: nothing changed yet
    document.storeDocumentValues(values);
    for (uint32_t i = 0; i < span.count; ++i)
        storeLine(*lines[i], records.lines[span.begin + i], prepared[i]);
    const audio::MissingPathMemo missing;  // one for every line's clips
    for (uint32_t i = 0; i < span.count; ++i)
        announceLine(*lines[i], added[i]);
    // The final EndUpdate of the scope renders the result; inside a host's
    // own BeginUpdate the frozen picture stays, as a Refresh would keep it.
    return S_OK;
}

HRESULT readControl(model::ControlContext& control, ControlDocumentAccess& document, pugi::xml_node element,
                    SHORT flag)
{
    DocumentRecords records;
    if (!collectRecords(element, DocumentKind::kControl, records))
        return S_FALSE;
    return readControl(control, document, records, flag);
}

HRESULT putControlDocument(model::ControlContext& control, ControlDocumentAccess& document, std::u16string_view text,
                           SHORT flag)
{
    DocumentReader reader;
    if (!reader.read(text, DocumentKind::kControl))
        return S_FALSE;
    return readControl(control, document, reader.records(), flag);
}

}  // namespace nuv::persistence
