#include "persistence/SelectionXml.h"

#include "control/EventSender.h"
#include "model/Selection.h"
#include "persistence/ParamsXml.h"
#include "persistence/XmlNumbers.h"
#include "persistence/XmlParse.h"

#include "persistence/Utf.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace nuv::persistence {
namespace {

// The children of Selection in writing order.
enum Field {
    kFadeEnabled,
    kSynchroFade,
    kStart,
    kEnd,
    kFadeInLen,
    kFadeOutLen,
    kColor,
    kColorEnd,
    kSelectedColor,
    kSelectedColorEnd,
    kActivedColor,
    kActivedColorEnd,
    kBoundaryColor,
    kSelectedBoundaryColor,
    kActivedBoundaryColor,
    kWaveColor,
    kTextColor,
    kCountChannels,
    kStartMSec,
    kEndMSec,
    kToolTipText,
    kText,
    kFileName,
    kOutFileName,
    kStartOffset,
    kOpenStartPos,
    kSamples,
    kCompressFormatEx,
    kFrequencyEx,
    kChannelsEx,
    kBitPerSampleEx,
    kEnvelopeColor,
    kTickColor,
    kEnvelopeValues,
    kParams,
    kFieldCount
};

constexpr std::array<std::string_view, kFieldCount> kNames = {
    "FadeEnabled", "SynchroFade", "Start", "End", "FadeInLen", "FadeOutLen", "Color", "ColorEnd",
    "SelectedColor", "SelectedColorEnd", "ActivedColor", "ActivedColorEnd", "BoundaryColor",
    "SelectedBoundaryColor", "ActivedBoundaryColor", "WaveColor", "TextColor", "CountChannels", "StartMSec",
    "EndMSec", "ToolTipText", "Text", "FileName", "OutFileName", "StartOffset", "OpenStartPos", "Samples",
    "CompressFormatEx", "FrequencyEx", "ChannelsEx", "BitPerSampleEx", "EnvelopeColor", "TickColor",
    "EnvelopeValues", "Params",
};

// The text of the first child element of each name (nullptr: none), and
// the two elements that hold children of their own.
struct Fields {
    std::array<const char*, kFieldCount> value{};
    pugi::xml_node envelopeValues;
    pugi::xml_node params;
};

// One pass over the children.  Documents we wrote list them in table order,
// so the expected next name is tried first and the table is searched only
// for documents in another order.  With kParseOptions only elements carry
// names, so a matching name is an element.
Fields collectFields(pugi::xml_node element)
{
    Fields found;
    int expected = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        int field = -1;
        if (expected < kFieldCount && nameIs(name, kNames[expected])) {
            field = expected;
        } else {
            for (int i = 0; i < kFieldCount; ++i) {
                if (nameIs(name, kNames[i])) {
                    field = i;
                    break;
                }
            }
        }
        if (field < 0)
            continue;
        expected = field + 1;
        if (found.value[field])
            continue;
        found.value[field] = child.child_value();
        if (field == kEnvelopeValues)
            found.envelopeValues = child;
        else if (field == kParams)
            found.params = child;
    }
    return found;
}

// A number field: a missing element reads as 0, one without a number keeps the field.
template <class T>
void readLong(const char* text, T& field)
{
    if (!text) {
        field = 0;
        return;
    }
    if (auto value = scanInt32(text))
        field = static_cast<T>(*value);
}

std::u16string readString(const char* text)
{
    return text ? utf16FromUtf8(text) : std::u16string();
}

// Documents hold envelope colours as plain 0x00BBGGRR; the selection keeps
// opaque 0xAARRGGBB.
DWORD argbFromDocument(int32_t value)
{
    const auto rgb = static_cast<COLORREF>(value);
    return 0xFF000000u | (DWORD{GetRValue(rgb)} << 16) | (DWORD{GetGValue(rgb)} << 8) | DWORD{GetBValue(rgb)};
}

int32_t documentFromArgb(DWORD argb)
{
    return static_cast<int32_t>(RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb)));
}

DWORD controlArgb(OLE_COLOR color)
{
    COLORREF resolved = 0;
    if (FAILED(OleTranslateColor(color, nullptr, &resolved)))
        resolved = 0;
    return argbFromDocument(static_cast<int32_t>(resolved));
}

// Envelope coordinates are stored as whole numbers, truncated toward zero.
int64_t truncatedCoordinate(float value)
{
    if (!(value == value))
        return 0;  // NaN
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int64_t>(value);
}

void writeEnvelopeValues(XmlTextWriter& writer, const audio::Envelope& envelope)
{
    if (envelope.isUntouched())
        return;  // the default: exactly two points at level 0
    writer.openStart("EnvelopeValues");
    if (envelope.points().empty()) {
        writer.closeEmpty();
        return;
    }
    writer.closeStart();
    for (const audio::EnvelopePoint& point : envelope.points()) {
        writer.openStart("EnvelopeValue");
        writer.closeStart();
        writer.intElement("ValueX", truncatedCoordinate(point.x));
        writer.intElement("ValueY", truncatedCoordinate(point.y));
        writer.end("EnvelopeValue");
    }
    writer.end("EnvelopeValues");
}

// While the control's Envelope flag is on, the envelope's range follows the
// restored StartPos and EndPos, stretching the points onto it.
void followRangeStart(model::Selection& selection)
{
    model::SelectionState& s = selection.state();
    if (selection.control()->envelopeMode())
        s.envelope.assignRange(static_cast<float>(s.startPos), s.envelope.rangeEnd());
}

void followRangeEnd(model::Selection& selection)
{
    model::SelectionState& s = selection.state();
    if (selection.control()->envelopeMode())
        s.envelope.assignRange(s.envelope.rangeStart(), static_cast<float>(s.endPos));
}

// The x the envelope's add-point rule gives x (its clamping).
float clampedX(const audio::Envelope& envelope, float x)
{
    return std::min(std::max(x, envelope.minX()), envelope.maxX());
}

// Replaces the points with those of EnvelopeValues: one per child element,
// whatever its name, from its ValueX and ValueY (a missing one counts 0);
// with fewer than two children (0, 0) and (EndPos, 0) come first.  Adding
// them one by one in document order inserts each after the points of equal
// or smaller x, which is a stable sort by x: sorting first keeps a document
// of many points from costing quadratic time.
void readEnvelopeValues(model::Selection& selection, pugi::xml_node values)
{
    model::SelectionState& s = selection.state();
    audio::Envelope& envelope = s.envelope;
    // Two slots first for the points a document of fewer than two children gets.
    std::vector<audio::EnvelopePoint> points;
    points.reserve(32);  // one allocation for the usual envelope
    points.resize(2);
    for (pugi::xml_node child = values.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // The first ValueX and the first ValueY, in one pass over the children.
        const char* x = nullptr;
        const char* y = nullptr;
        for (pugi::xml_node value = child.first_child(); value && !(x && y); value = value.next_sibling()) {
            const char* name = value.name();
            if (!x && nameIs(name, "ValueX"))
                x = value.child_value();
            else if (!y && nameIs(name, "ValueY"))
                y = value.child_value();
        }
        points.push_back({static_cast<float>(x ? scanInt32(x).value_or(0) : 0),
                          static_cast<float>(y ? scanInt32(y).value_or(0) : 0)});
    }
    if (points.size() < 4) {
        points[0] = {0.0f, 0.0f};
        points[1] = {static_cast<float>(s.endPos), 0.0f};
    } else {
        points.erase(points.begin(), points.begin() + 2);
    }
    const auto byX = [&](const audio::EnvelopePoint& a, const audio::EnvelopePoint& b) {
        return clampedX(envelope, a.x) < clampedX(envelope, b.x);
    };
    if (!std::is_sorted(points.begin(), points.end(), byX))  // documents we wrote are sorted
        std::stable_sort(points.begin(), points.end(), byX);
    envelope.replacePoints(points);
}

void writeString(XmlTextWriter& writer, std::string_view name, const std::u16string& value)
{
    writer.textElement(name, utf8FromUtf16(value));
}

}  // namespace

bool isBareFileName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find_first_of(u"/\\") == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

void writeSelection(XmlTextWriter& writer, const model::Selection& selection)
{
    const model::SelectionState& s = selection.state();
    auto colour = [](OLE_COLOR value) { return static_cast<int64_t>(static_cast<int32_t>(value)); };
    writer.openStart("Selection");
    writer.closeStart();
    writer.intElement(kNames[kFadeEnabled], s.fadeEnabled);
    writer.intElement(kNames[kSynchroFade], s.synchroFade ? -1 : 0);
    writer.intElement(kNames[kStart], s.startPos);
    writer.intElement(kNames[kEnd], s.endPos);
    writer.intElement(kNames[kFadeInLen], s.fadeInLen);
    writer.intElement(kNames[kFadeOutLen], s.fadeOutLen);
    writer.intElement(kNames[kColor], colour(s.color));
    writer.intElement(kNames[kColorEnd], colour(s.colorEnd));
    writer.intElement(kNames[kSelectedColor], colour(s.selectedColor));
    writer.intElement(kNames[kSelectedColorEnd], colour(s.selectedColorEnd));
    writer.intElement(kNames[kActivedColor], colour(s.activedColor));
    writer.intElement(kNames[kActivedColorEnd], colour(s.activedColorEnd));
    writer.intElement(kNames[kBoundaryColor], colour(s.boundaryColor));
    writer.intElement(kNames[kSelectedBoundaryColor], colour(s.selectedBoundaryColor));
    writer.intElement(kNames[kActivedBoundaryColor], colour(s.activedBoundaryColor));
    writer.intElement(kNames[kWaveColor], colour(s.waveColor));
    writer.intElement(kNames[kTextColor], colour(s.textColor));
    writer.intElement(kNames[kCountChannels], s.countChannels);
    writer.intElement(kNames[kStartMSec], s.startMSec);
    writer.intElement(kNames[kEndMSec], s.endMSec);
    writeString(writer, kNames[kToolTipText], s.toolTipText);
    writeString(writer, kNames[kText], s.text);
    writeString(writer, kNames[kFileName], s.fileName);
    writeString(writer, kNames[kOutFileName], s.outFileName);
    writer.intElement(kNames[kStartOffset], s.startOffset);
    writer.intElement(kNames[kOpenStartPos], s.openStartPos);
    writer.intElement(kNames[kSamples], s.samples);
    writer.intElement(kNames[kCompressFormatEx], s.compressFormatEx);
    writer.intElement(kNames[kFrequencyEx], s.frequencyEx);
    writer.intElement(kNames[kChannelsEx], s.channelsEx);
    writer.intElement(kNames[kBitPerSampleEx], s.bitPerSampleEx);
    writer.intElement(kNames[kEnvelopeColor], documentFromArgb(s.envelopeColor));
    writer.intElement(kNames[kTickColor], documentFromArgb(s.tickColor));
    writeEnvelopeValues(writer, s.envelope);
    writeParams(writer, s.params);
    writer.end("Selection");
}

std::string selectionDocument(const model::Selection& selection)
{
    std::string text;
    XmlTextWriter writer(text);
    writeSelection(writer, selection);
    return text;
}

void readSelection(model::Selection& selection, pugi::xml_node element)
{
    model::ControlContext* control = selection.control();
    if (!control)
        return;
    model::SelectionState& s = selection.state();
    const Fields fields = collectFields(element);
    const auto& f = fields.value;

    if (!f[kFadeEnabled])
        s.fadeEnabled = 0;
    else if (auto value = scanInt16(f[kFadeEnabled]))
        s.fadeEnabled = *value;
    if (!f[kSynchroFade])
        s.synchroFade = false;
    else if (auto value = scanInt32(f[kSynchroFade]))
        s.synchroFade = *value != 0;
    readLong(f[kStart], s.startPos);
    followRangeStart(selection);
    readLong(f[kEnd], s.endPos);
    followRangeEnd(selection);
    readLong(f[kFadeInLen], s.fadeInLen);
    readLong(f[kFadeOutLen], s.fadeOutLen);
    readLong(f[kColor], s.color);
    readLong(f[kColorEnd], s.colorEnd);
    readLong(f[kSelectedColor], s.selectedColor);
    readLong(f[kSelectedColorEnd], s.selectedColorEnd);
    readLong(f[kActivedColor], s.activedColor);
    readLong(f[kActivedColorEnd], s.activedColorEnd);
    readLong(f[kBoundaryColor], s.boundaryColor);
    readLong(f[kSelectedBoundaryColor], s.selectedBoundaryColor);
    readLong(f[kActivedBoundaryColor], s.activedBoundaryColor);
    readLong(f[kWaveColor], s.waveColor);
    readLong(f[kTextColor], s.textColor);
    if (f[kCountChannels]) {
        if (auto value = scanInt32(f[kCountChannels]))
            s.countChannels = static_cast<SHORT>(*value);
    }
    readLong(f[kStartMSec], s.startMSec);
    readLong(f[kEndMSec], s.endMSec);
    s.toolTipText = readString(f[kToolTipText]);
    s.text = readString(f[kText]);
    s.fileName = readString(f[kFileName]);
    // The working file is later opened, copied and deleted inside the
    // working folder: a name that would reach outside it is not taken.
    std::u16string outFileName = readString(f[kOutFileName]);
    s.outFileName = isBareFileName(outFileName) ? std::move(outFileName) : u"-1";
    readLong(f[kStartOffset], s.startOffset);
    readLong(f[kOpenStartPos], s.openStartPos);
    readLong(f[kSamples], s.samples);
    readLong(f[kCompressFormatEx], s.compressFormatEx);
    readLong(f[kFrequencyEx], s.frequencyEx);
    readLong(f[kChannelsEx], s.channelsEx);
    readLong(f[kBitPerSampleEx], s.bitPerSampleEx);
    if (!f[kEnvelopeColor])
        s.envelopeColor = controlArgb(control->envelopeColor());
    else if (auto value = scanInt32(f[kEnvelopeColor]))
        s.envelopeColor = argbFromDocument(*value);
    if (!f[kTickColor])
        s.tickColor = controlArgb(control->envelopeTickColor());
    else if (auto value = scanInt32(f[kTickColor]))
        s.tickColor = argbFromDocument(*value);

    selection.rebuildToolTip();
    selection.setLineRect(selection.lineRect());

    if (f[kEnvelopeValues])
        readEnvelopeValues(selection, fields.envelopeValues);

    s.params.clear();
    readParams(fields.params, s.params);

    // A picture parameter first makes the clip a video picture.  A source
    // file name is kept; opening it belongs to the import.
    const VARIANT* first = s.params.at(0);
    s.contentKind = first && (first->vt & VT_ARRAY) ? 1 : 0;

    selection.changeNotification();
    control->events().fireItemChange(selection.lineIndex(), selection.index(), s.startPos, s.endPos);
}

HRESULT putSelectionDocument(model::Selection& selection, std::u16string_view text)
{
    if (!selection.control())
        return S_OK;
    Utf8Text utf8 = utf8TextFromUtf16(text);
    pugi::xml_document doc;
    pugi::xml_node root = parseDocumentInPlace(doc, utf8.data.get(), utf8.size, "Selection");
    if (!root)
        return S_FALSE;
    readSelection(selection, root);
    return S_OK;
}

}  // namespace nuv::persistence
