#include "control/SelectionSplit.h"

#include "audio/LoopGeometry.h"
#include "events/EventSender.h"
#include "model/Line.h"
#include "model/Selection.h"
#include "model/UpdateGuard.h"
#include "persistence/DocumentReader.h"
#include "persistence/XmlParse.h"
#include "persistence/SelectionXml.h"
#include "platform/com/Saturation.h"

#include <algorithm>

namespace nuv::control {

namespace px = nuv::persistence;

namespace {

// E_PENDING: the clip's audio is still being imported.
constexpr HRESULT kImportRunning = static_cast<HRESULT>(0x8000000AL);

// The right part's span, offset and fade; the left part's end and fade.
void divideSpan(model::SelectionState& left, model::SelectionState& right, LONG pos)
{
    const audio::ClipGeometry clip{left.startPos, left.endPos, left.startOffset, left.samples};
    right.startPos = pos;
    right.endPos = left.endPos;
    right.startOffset = com::saturateToLong(audio::startOffsetAfterCut(clip, pos));
    right.openStartPos = com::saturateToLong(int64_t{right.startPos} + right.startOffset);
    right.fadeInLen = 0;
    right.fadeOutLen = std::min(left.fadeOutLen, right.endPos - right.startPos);
    left.endPos = pos;
    left.fadeOutLen = 0;
    left.fadeInLen = std::min(left.fadeInLen, left.endPos - left.startPos);
}

}  // namespace

HRESULT splitSelection(model::Line& line, LONG index, LONG pos, IASelection** right)
{
    if (!right)
        return E_POINTER;
    *right = nullptr;
    model::ControlContext* control = line.control();
    const auto& selections = line.selections();
    if (!control || index < 0 || index >= static_cast<LONG>(selections.size()) || !selections[index])
        return E_INVALIDARG;
    const ComPtr<model::Selection> source = selections[index];
    model::SelectionState& s = source->state();
    if (pos <= s.startPos || pos >= s.endPos || s.contentKind == 1)
        return E_INVALIDARG;
    if (source->importRunning())
        return kImportRunning;

    // The copy is read from the clip's own document, prepared before the
    // line changes; it takes the clip's peaks and opened audio instead of
    // importing its source again.
    pugi::xml_document document;
    const pugi::xml_node root = px::parseDocument(document, px::selectionDocument(*source), "Selection");
    px::DocumentRecords records;
    if (!root || !px::collectRecords(root, px::DocumentKind::kSelection, records))
        return E_UNEXPECTED;

    const model::UpdateGuard update(control);
    const ComPtr<IATimeLine> keepLine(&line);
    ComPtr<IASelection> added;
    const HRESULT hr = line.InsertSelection(index + 1, added.put());
    if (FAILED(hr))
        return hr;
    model::Selection* copy = com::implementationOf<model::Selection>(added.get());
    if (!copy || copy->control() != control)
        return E_UNEXPECTED;  // a handler took the new part away
    copy->state().wave.setPeaks(s.wave.peaks());
    px::PreparedSelection prepared;
    px::prepareSelection(*copy, *control, control->envelopeMode(), records, records.selections.back(), prepared);
    px::storeSelection(*copy, *control, records.selections.back(), prepared);

    // The audio as the clip has it: the same played file, opened already.
    model::SelectionState& r = copy->state();
    r.contentKind = s.contentKind;
    r.viaVideo = s.viaVideo;
    r.frequency = s.frequency;
    r.countChannels = s.countChannels;
    r.samples = s.samples;
    r.envelope = s.envelope.splitAt(static_cast<float>(pos));
    divideSpan(s, r, pos);

    source->changeNotification();
    px::whileMemoryLasts([&] {
        copy->rebuildToolTip();
        copy->setLineRect(copy->lineRect());
        copy->changeNotification();
    });
    px::whileMemoryLasts(
        [&] { control->events().fireItemChange(copy->lineIndex(), copy->index(), r.startPos, r.endPos); });
    *right = added.detach();
    return S_OK;
}

}  // namespace nuv::control
