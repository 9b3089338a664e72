// What a reader takes from a document before it changes anything: for each
// element it reads, the text of the first child element of each field name
// (null when there is none), and the parts of the nested lists.
//
// A document is first read whole into records and only then applied, so a
// malformed text changes nothing.  The texts point into the parsed buffer
// (NUL-terminated, entities decoded) and live as long as it does.
#pragma once

#include "audio/Envelope.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace nuv::persistence {

// The three documents and their document elements.
enum class DocumentKind { kSelection, kLine, kControl };

constexpr std::string_view rootName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::kSelection:
        return "Selection";
    case DocumentKind::kLine:
        return "Effect";
    case DocumentKind::kControl:
        break;
    }
    return "Lines";
}

// The children of Selection, in writing order.
enum SelectionField {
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
    kSelectionParams,
    kSelectionFieldCount
};

inline constexpr std::array<std::string_view, kSelectionFieldCount> kSelectionFieldNames = {
    "FadeEnabled", "SynchroFade", "Start", "End", "FadeInLen", "FadeOutLen", "Color", "ColorEnd",
    "SelectedColor", "SelectedColorEnd", "ActivedColor", "ActivedColorEnd", "BoundaryColor",
    "SelectedBoundaryColor", "ActivedBoundaryColor", "WaveColor", "TextColor", "CountChannels", "StartMSec",
    "EndMSec", "ToolTipText", "Text", "FileName", "OutFileName", "StartOffset", "OpenStartPos", "Samples",
    "CompressFormatEx", "FrequencyEx", "ChannelsEx", "BitPerSampleEx", "EnvelopeColor", "TickColor",
    "EnvelopeValues", "Params",
};

// The children of Effect (a line) that are read.
enum LineField { kCaption, kChecked, kEnabled, kLineStart, kLineEnd, kHeight, kSelections, kLineParams, kLineFieldCount };

inline constexpr std::array<std::string_view, kLineFieldCount> kLineFieldNames = {
    "Caption", "Checked", "Enabled", "Start", "End", "Height", "Selections", "Params",
};

// The children of Lines (the control) that are read.
enum ControlField {
    kChamfer,
    kStartView,
    kEndView,
    kMaxPos,
    kMinPos,
    kRecalcFramerate,
    kFullZoom,
    kEnvelope,
    kSnapMode,
    kSnapDistance,
    kScaleSteps,
    kWaveDetail,
    kItems,
    kControlFieldCount
};

inline constexpr std::array<std::string_view, kControlFieldCount> kControlFieldNames = {
    "Chamfer", "StartView", "EndView", "MaxPos", "MinPos", "RecalcFramerate", "FullZoom", "Envelope",
    "SnapMode", "SnapDistance", "ScaleSteps", "WaveDetail", "Items",
};

// The number each field's text begins with, read as a C scan of a decimal
// integer (XmlNumbers.h) while the walk passes the text: the text sits
// beside the element's name, which the walk has just read, so it is at hand
// then and not when the record is applied.
template <size_t N>
struct FieldNumbers {
    static_assert(N <= 64);
    std::array<int32_t, N> value{};
    uint64_t present = 0;  // bit i: field i's text begins with a number

    std::optional<int32_t> operator[](size_t field) const
    {
        return (present >> field) & 1 ? std::optional<int32_t>(value[field]) : std::nullopt;
    }
};

// A run of records in one of the document's lists.
struct Span {
    uint32_t begin = 0;
    uint32_t count = 0;
};

// One Param element: its Type, Dim and Bounds attributes (null when
// absent) and its text.
struct ParamRecord {
    const char* type = nullptr;
    int32_t typeCode = 0;  // the number Type begins with (0: none), read by the walk as the field numbers are
    const char* dim = nullptr;
    const char* bounds = nullptr;
    const char* text = "";
};

// A field that holds children is present with the text "" (its own text is
// never read).
struct SelectionRecord {
    std::array<const char*, kSelectionFieldCount> value{};
    FieldNumbers<kSelectionFieldCount> numbers;
    Span points;  // of EnvelopeValues, in document order
    Span params;
};

struct LineRecord {
    std::array<const char*, kLineFieldCount> value{};
    FieldNumbers<kLineFieldCount> numbers;
    Span selections;
    Span params;
};

struct ControlRecord {
    std::array<const char*, kControlFieldCount> value{};
    FieldNumbers<kControlFieldCount> numbers;
    Span lines;
};

struct DocumentRecords {
    std::vector<audio::EnvelopePoint> points;
    std::vector<ParamRecord> params;
    std::vector<SelectionRecord> selections;
    std::vector<LineRecord> lines;
    ControlRecord control;

    void clear()
    {
        points.clear();
        params.clear();
        selections.clear();
        lines.clear();
        control = {};
    }
};

}  // namespace nuv::persistence
