/*
 * Converts a selection to and from its XML element. Writing goes straight from the selection's
 * state to an XmlTextWriter in a fixed field order. Reading starts from records already collected
 * from the document and runs in three steps: prepareSelection builds the strings, envelope and
 * parameters aside, storeSelection moves them into the state together with the numbers, and
 * announceSelection refreshes the display data and fires the event. The steps must run in that
 * order, because storing relies on what was prepared and announcing reads the stored state. The
 * readSelection overloads and putSelectionDocument are entry points that run all three.
 */
#include "persistence/SelectionXml.h"

#include "events/EventSender.h"
#include "model/ControlContext.h"
#include "model/Selection.h"
#include "persistence/DocumentReader.h"
#include "persistence/ParamsXml.h"
#include "persistence/XmlNumbers.h"
#include "platform/com/ColorArgb.h"
#include "platform/com/Saturation.h"

#include "platform/com/Utf.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace nuv::persistence {
namespace {

// A number field: a missing element reads as 0, one without a number keeps the field.
template <class T>
void readLong(const SelectionRecord& record, SelectionField field, T& target)
{
    // The record keeps two views of a field: value is the element's text, null when the element is
    // missing, and numbers is the parsed number, empty when the text held none. Testing value
    // first is what tells a missing element (0) from an unreadable one (target unchanged).
    if (!record.value[field]) {
        target = 0;
        return;
    }
    if (auto value = record.numbers[field])
        target = static_cast<T>(*value);
}

std::u16string readString(const char* text)
{
    // A missing element has a null pointer here and gives an empty string, so an absent text
    // clears the field instead of keeping the old one.
    return text ? com::utf16FromUtf8(text) : std::u16string();
}

// Documents hold envelope colours as plain 0x00BBGGRR; the selection keeps
// opaque 0xAARRGGBB.
DWORD argbFromDocument(int32_t value) { return com::argbFromColorRef(static_cast<COLORREF>(value)); }

// Drops the alpha byte and swaps red and blue: 0xFF112233 splits into red 0x11, green 0x22 and
// blue 0x33 and becomes 0x00332211, written as 3351057. The alpha need not be stored, since
// argbFromDocument makes the colour opaque again.
int32_t documentFromArgb(DWORD argb)
{
    return static_cast<int32_t>(RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb)));
}

// Envelope coordinates are stored as whole numbers, truncated toward zero.
int64_t truncatedCoordinate(float value) { return com::saturateToLong(static_cast<double>(value)); }

void writeEnvelopeValues(XmlTextWriter& writer, const audio::Envelope& envelope)
{
    if (envelope.isUntouched())
        return;  // the default: exactly two points at level 0
    writer.openStart("EnvelopeValues");
    // An envelope without points still gets an empty element, which keeps it distinct from the
    // untouched one, for which nothing is written. When read back, the empty element counts as
    // fewer than two points and so yields the two points at level 0.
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

// The x the envelope's add-point rule gives x (its clamping).
float clampedX(const audio::Envelope& envelope, float x)
{
    // The lower bound is applied first and the upper one last, so maxX wins if the bounds ever
    // cross. std::clamp would be undefined in that case.
    return std::min(std::max(x, envelope.minX()), envelope.maxX());
}

// Replaces the points with those of EnvelopeValues (one per child
// element); with fewer than two, (0, 0) and (EndPos, 0) come first.  Adding
// them one by one in document order inserts each after the points of equal
// or smaller x, which is a stable sort by x: sorting first keeps a document
// of many points from costing quadratic time.
void readEnvelopeValues(audio::Envelope& envelope, LONG endPos, const DocumentRecords& records, Span span)
{
    std::vector<audio::EnvelopePoint> points;
    // Two extra places for the end points that may be put in front, so the insert below needs no
    // second allocation.
    points.reserve(span.count + 2);
    // With one document point (50, 10) and an endPos of 1000 the list starts as (0, 0), (1000, 0),
    // (50, 10). Given a range that covers them, sorting moves the document's point between the
    // other two.
    if (span.count < 2) {
        points.push_back({0.0f, 0.0f});
        points.push_back({static_cast<float>(endPos), 0.0f});
    }
    // The points of all selections in the document share one vector; the span picks out those of
    // this selection.
    const auto first = records.points.begin() + span.begin;
    points.insert(points.end(), first, first + span.count);
    // Compares the clamped x, not the raw one, because points beyond the range end up tied. With
    // maxX 100, points at 150 and then 120 both count as 100 and keep their document order;
    // comparing raw values would swap them. The envelope's range must therefore be final before
    // this runs.
    const auto byX = [&](const audio::EnvelopePoint& a, const audio::EnvelopePoint& b) {
        return clampedX(envelope, a.x) < clampedX(envelope, b.x);
    };
    if (!std::is_sorted(points.begin(), points.end(), byX))  // documents we wrote are sorted
        std::stable_sort(points.begin(), points.end(), byX);
    envelope.replacePoints(points);
}

void writeString(XmlTextWriter& writer, std::string_view name, const std::u16string& value)
{
    writer.textElement(name, com::utf8FromUtf16(value));
}

}  // namespace

bool isBareFileName(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    // Both separators are refused, so "a/b.wav" and "a\b.wav" fail while "b.wav" passes. An
    // embedded NUL is refused because an API taking a NUL-terminated string would stop there and
    // see a shorter name than the one checked.
    return name.find_first_of(u"/\\") == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

void writeSelection(XmlTextWriter& writer, const model::Selection& selection)
{
    const model::SelectionState& s = selection.state();
    // Goes through int32_t so that a system colour, which has the top bit set, is written as a
    // negative 32-bit number: 0x80000005 becomes -2147483643. The cast in readLong restores the
    // same bits.
    auto colour = [](OLE_COLOR value) { return static_cast<int64_t>(static_cast<int32_t>(value)); };
    writer.openStart("Selection");
    writer.closeStart();
    writer.intElement(kSelectionFieldNames[kFadeEnabled], s.fadeEnabled);
    // True is written as -1, the value of VARIANT_TRUE; reading takes any nonzero number as true.
    writer.intElement(kSelectionFieldNames[kSynchroFade], s.synchroFade ? -1 : 0);
    writer.intElement(kSelectionFieldNames[kStart], s.startPos);
    writer.intElement(kSelectionFieldNames[kEnd], s.endPos);
    writer.intElement(kSelectionFieldNames[kFadeInLen], s.fadeInLen);
    writer.intElement(kSelectionFieldNames[kFadeOutLen], s.fadeOutLen);
    writer.intElement(kSelectionFieldNames[kColor], colour(s.color));
    writer.intElement(kSelectionFieldNames[kColorEnd], colour(s.colorEnd));
    writer.intElement(kSelectionFieldNames[kSelectedColor], colour(s.selectedColor));
    writer.intElement(kSelectionFieldNames[kSelectedColorEnd], colour(s.selectedColorEnd));
    writer.intElement(kSelectionFieldNames[kActivedColor], colour(s.activedColor));
    writer.intElement(kSelectionFieldNames[kActivedColorEnd], colour(s.activedColorEnd));
    writer.intElement(kSelectionFieldNames[kBoundaryColor], colour(s.boundaryColor));
    writer.intElement(kSelectionFieldNames[kSelectedBoundaryColor], colour(s.selectedBoundaryColor));
    writer.intElement(kSelectionFieldNames[kActivedBoundaryColor], colour(s.activedBoundaryColor));
    writer.intElement(kSelectionFieldNames[kWaveColor], colour(s.waveColor));
    writer.intElement(kSelectionFieldNames[kTextColor], colour(s.textColor));
    writer.intElement(kSelectionFieldNames[kCountChannels], s.countChannels);
    writer.intElement(kSelectionFieldNames[kStartMSec], s.startMSec);
    writer.intElement(kSelectionFieldNames[kEndMSec], s.endMSec);
    writeString(writer, kSelectionFieldNames[kToolTipText], s.toolTipText);
    writeString(writer, kSelectionFieldNames[kText], s.text);
    writeString(writer, kSelectionFieldNames[kFileName], s.fileName);
    writeString(writer, kSelectionFieldNames[kOutFileName], s.outFileName);
    writer.intElement(kSelectionFieldNames[kStartOffset], s.startOffset);
    writer.intElement(kSelectionFieldNames[kOpenStartPos], s.openStartPos);
    writer.intElement(kSelectionFieldNames[kSamples], s.samples);
    writer.intElement(kSelectionFieldNames[kCompressFormatEx], s.compressFormatEx);
    writer.intElement(kSelectionFieldNames[kFrequencyEx], s.frequencyEx);
    writer.intElement(kSelectionFieldNames[kChannelsEx], s.channelsEx);
    writer.intElement(kSelectionFieldNames[kBitPerSampleEx], s.bitPerSampleEx);
    // These two are kept as ARGB, unlike the OLE colours above, and so need the conversion to the
    // document's byte order.
    writer.intElement(kSelectionFieldNames[kEnvelopeColor], documentFromArgb(s.envelopeColor));
    writer.intElement(kSelectionFieldNames[kTickColor], documentFromArgb(s.tickColor));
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

void prepareSelection(const model::Selection& selection, model::ControlContext& control, bool envelopeMode,
                      const DocumentRecords& records, const SelectionRecord& record, PreparedSelection& prepared)
{
    const model::SelectionState& s = selection.state();
    const auto& f = record.value;
    // The texts read below lie far apart in a document of megabytes: asking
    // for all of them first lets their cache misses overlap.
    for (const SelectionField field : {kToolTipText, kText, kFileName, kOutFileName})
        if (f[field])
            __builtin_prefetch(f[field]);
    for (uint32_t i = record.params.begin; i < record.params.begin + record.params.count; ++i)
        __builtin_prefetch(records.params[i].text);
    prepared.toolTipText = readString(f[kToolTipText]);
    prepared.text = readString(f[kText]);
    prepared.fileName = readString(f[kFileName]);
    // The working file is later opened, copied and deleted inside the
    // working folder: a name that would reach outside it is not taken.
    prepared.outFileName = readString(f[kOutFileName]);
    // A missing or empty OutFileName is not a bare name either, so it also ends up as "-1".
    if (!isBareFileName(prepared.outFileName))
        prepared.outFileName = u"-1";

    // While the control's Envelope flag is on, the envelope's range follows
    // the restored StartPos and EndPos, stretching the points onto it.
    prepared.envelope = s.envelope;
    // Local copies, because the selection must stay unchanged while this step can still throw.
    // They start from the current values so that an element without a number gives the same result
    // here as it will in storeSelection.
    LONG startPos = s.startPos;
    LONG endPos = s.endPos;
    readLong(record, kStart, startPos);
    readLong(record, kEnd, endPos);
    if (envelopeMode) {
        // Each call changes one end and passes the other back as it stands; the second reads
        // rangeStart() only after the first has set it.
        prepared.envelope.assignRange(static_cast<float>(startPos), prepared.envelope.rangeEnd());
        prepared.envelope.assignRange(prepared.envelope.rangeStart(), static_cast<float>(endPos));
    }
    // Comes after the range is set: the document's points are clamped to the new range, and
    // setting the range later would stretch them. Without the element the envelope copied from the
    // selection keeps its own points.
    if (f[kEnvelopeValues])
        readEnvelopeValues(prepared.envelope, endPos, records, record.points);

    readParams(records, record.params, prepared.params);
}

void storeSelection(model::Selection& selection, model::ControlContext& control, const SelectionRecord& record,
                    PreparedSelection& prepared) noexcept
{
    model::SelectionState& s = selection.state();
    const auto& f = record.value;

    // A number too large for SHORT keeps its low 16 bits: 65537 is stored as 1.
    if (!f[kFadeEnabled])
        s.fadeEnabled = 0;
    else if (auto value = record.numbers[kFadeEnabled])
        s.fadeEnabled = static_cast<SHORT>(*value);
    if (!f[kSynchroFade])
        s.synchroFade = false;
    else if (auto value = record.numbers[kSynchroFade])
        s.synchroFade = *value != 0;
    // The state has not changed since prepareSelection if the two are called back to back, so
    // these reads give the same positions that the prepared envelope was fitted to.
    readLong(record, kStart, s.startPos);
    readLong(record, kEnd, s.endPos);
    readLong(record, kFadeInLen, s.fadeInLen);
    readLong(record, kFadeOutLen, s.fadeOutLen);
    readLong(record, kColor, s.color);
    readLong(record, kColorEnd, s.colorEnd);
    readLong(record, kSelectedColor, s.selectedColor);
    readLong(record, kSelectedColorEnd, s.selectedColorEnd);
    readLong(record, kActivedColor, s.activedColor);
    readLong(record, kActivedColorEnd, s.activedColorEnd);
    readLong(record, kBoundaryColor, s.boundaryColor);
    readLong(record, kSelectedBoundaryColor, s.selectedBoundaryColor);
    readLong(record, kActivedBoundaryColor, s.activedBoundaryColor);
    readLong(record, kWaveColor, s.waveColor);
    readLong(record, kTextColor, s.textColor);
    // Unlike the other number fields, a missing CountChannels keeps the current count instead of
    // becoming 0.
    if (f[kCountChannels]) {
        if (auto value = record.numbers[kCountChannels])
            s.countChannels = static_cast<SHORT>(*value);
    }
    readLong(record, kStartMSec, s.startMSec);
    readLong(record, kEndMSec, s.endMSec);
    // Swapping allocates nothing, which this noexcept function depends on. The old strings move
    // into prepared and are released with it, so prepared cannot be stored a second time.
    s.toolTipText.swap(prepared.toolTipText);
    s.text.swap(prepared.text);
    s.fileName.swap(prepared.fileName);
    s.outFileName.swap(prepared.outFileName);
    readLong(record, kStartOffset, s.startOffset);
    readLong(record, kOpenStartPos, s.openStartPos);
    readLong(record, kSamples, s.samples);
    readLong(record, kCompressFormatEx, s.compressFormatEx);
    readLong(record, kFrequencyEx, s.frequencyEx);
    readLong(record, kChannelsEx, s.channelsEx);
    readLong(record, kBitPerSampleEx, s.bitPerSampleEx);
    // A missing colour falls back to the control's own setting instead of 0, which would be a
    // fully transparent ARGB value. An element without a number keeps the current colour.
    if (!f[kEnvelopeColor])
        s.envelopeColor = com::argbFromOleColor(control.envelopeColor());
    else if (auto value = record.numbers[kEnvelopeColor])
        s.envelopeColor = argbFromDocument(*value);
    if (!f[kTickColor])
        s.tickColor = com::argbFromOleColor(control.envelopeTickColor());
    else if (auto value = record.numbers[kTickColor])
        s.tickColor = argbFromDocument(*value);
    s.envelope = std::move(prepared.envelope);
    s.params.swap(prepared.params);

    // A picture parameter first makes the clip a video picture; a source
    // file name starts its import when the selection is announced.
    const VARIANT* first = s.params.at(0);
    // Must follow the swap above, because it looks at the new parameter list. The test is for the
    // array bit alone, so VT_ARRAY | VT_UI1 (0x2011) passes as well as an array of another element
    // type. No first parameter, or a plain value, resets the kind to none.
    s.contentKind = first && (first->vt & VT_ARRAY) ? model::ContentKind::videoPicture : model::ContentKind::none;
}

void announceSelection(model::Selection& selection)
{
    model::ControlContext* control = selection.control();
    if (!control)
        return;  // a handler took it away from its control
    // If memory runs out in one of these steps, the rest of this block is skipped. The event below
    // has its own guard and is still tried.
    whileMemoryLasts([&] {
        selection.importFromDocument();
        selection.rebuildToolTip();
        // Assigning the rectangle its own value is done for the side effect: the envelope's screen
        // geometry is worked out again for the points just stored.
        selection.setLineRect(selection.lineRect());
        selection.changeNotification();
    });
    // A reference, not a copy, so the event reports the positions as they stand after the steps
    // above.
    const model::SelectionState& s = selection.state();
    whileMemoryLasts(
        [&] { control->events().fireItemChange(selection.lineIndex(), selection.index(), s.startPos, s.endPos); });
}

void readSelection(model::Selection& selection, const DocumentRecords& records, const SelectionRecord& record)
{
    model::ControlContext* control = selection.control();
    if (!control)
        return;
    PreparedSelection prepared;
    // Only the selection is being read here, so the control's present Envelope flag is the one
    // that applies.
    prepareSelection(selection, *control, control->envelopeMode(), records, record, prepared);
    storeSelection(selection, *control, record, prepared);
    announceSelection(selection);
}

void readSelection(model::Selection& selection, pugi::xml_node element)
{
    DocumentRecords records;
    // collectRecords fails for an element that is not a Selection, and the selection is then left
    // as it was. Only after success may back() be called, since it needs at least one record.
    if (collectRecords(element, DocumentKind::kSelection, records))
        readSelection(selection, records, records.selections.back());
}

HRESULT putSelectionDocument(model::Selection& selection, std::u16string_view text)
{
    // Without a control the text is not even parsed, so malformed text also returns S_OK here.
    if (!selection.control())
        return S_OK;
    // The records used below belong to the reader, so it has to live until readSelection returns.
    DocumentReader reader;
    // S_FALSE passes the SUCCEEDED test, so a caller that wants to notice a refused document must
    // compare with S_FALSE itself.
    if (!reader.read(text, DocumentKind::kSelection))
        return S_FALSE;
    readSelection(selection, reader.records(), reader.records().selections.back());
    return S_OK;
}

}  // namespace nuv::persistence
