// The mixdown reader members.  BeginReading copies the arrangement into a
// snapshot on the control's thread (the UI thread: other threads are
// refused); Seek, ReadAudio and EndReading work on that copy, so a host may
// call them from its audio thread while the user edits.
#include "automation/TimeLines.h"

#include "model/Line.h"
#include "model/Selection.h"

#include <nuv/BstrUtf8.h>

#include <cstring>
#include <new>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

namespace {

constexpr SHORT kMaxMixChannels = 8;

// The file a selection plays: its working file when the import plays from
// it (FullZoom of exactly 1, or a source opened as video), else the source.
std::filesystem::path playedFile(const model::Selection& selection, SHORT fullZoom)
{
    const model::SelectionState& s = selection.state();
    const std::u16string& name = (fullZoom == 1 || s.viaVideo) ? selection.workingFilePath() : s.fileName;
    return std::filesystem::path(Utf8FromUtf16(name));
}

}  // namespace

std::shared_ptr<const audio::MixSnapshot> TimeLines::buildMixSnapshot() const
{
    auto snapshot = std::make_shared<audio::MixSnapshot>();
    snapshot->maxPos = m_view.maxPos();
    snapshot->frameRate = std::max(1, static_cast<int>(m_view.recalcFramerate()));
    snapshot->channels = m_mixChannels.load();
    snapshot->lines.reserve(m_lines.lines().size());
    for (const ComPtr<model::Line>& line : m_lines.lines()) {
        audio::MixLine& mixLine = snapshot->lines.emplace_back();
        mixLine.playing = line->state().checked != VARIANT_FALSE && line->state().enabled != VARIANT_FALSE;
        mixLine.clips.reserve(line->selections().size());
        for (const ComPtr<model::Selection>& selection : line->selections()) {
            const model::SelectionState& s = selection->state();
            audio::MixClip& clip = mixLine.clips.emplace_back();
            clip.geometry = {s.startPos, s.endPos, s.startOffset, s.samples};
            clip.ready = s.contentKind == 2 && s.samples > 0 && !s.importRunning.load() && !selection->stopping();
            if (clip.ready) {
                clip.source = playedFile(*selection, m_view.fullZoom());
                clip.envelope = s.envelope;
            }
        }
    }
    return snapshot;
}

void TimeLines::refreshMixdownSnapshot()
{
    if (m_mixdown.hasSnapshot())
        m_mixdown.publish(buildMixSnapshot());
}

// Channel counts other than 1 to 8 are refused (the reads would divide by
// the count).
HRESULT TimeLines::BeginReading(SHORT AudioChannels)
{
    return onUiThread([&] {
        if (AudioChannels < 1 || AudioChannels > kMaxMixChannels)
            return E_INVALIDARG;
        m_mixChannels = AudioChannels;
        m_mixdown.publish(buildMixSnapshot());
        return Seek(0);
    });
}

// The sources stay open for the next reading.
HRESULT TimeLines::EndReading() { return anyThreadMember([] { return S_OK; }); }

HRESULT TimeLines::Seek(LONG NewPos)
{
    return anyThreadMember([&] {
        m_mixdown.seek(NewPos);
        return S_OK;
    });
}

// Nothing to produce (an amount of 0 or less, the position at MaxPos)
// leaves a null array.
HRESULT TimeLines::ReadAudio(LONG AmountSamples, SAFEARRAY** pVal)
{
    return anyThreadMember([&] {
        if (!pVal)
            return E_POINTER;
        *pVal = nullptr;
        std::vector<int16_t> mix;
        try {
            // A host that reads without BeginReading gets a snapshot taken on
            // its own thread, which must then be the control's.
            if (!m_mixdown.hasSnapshot()) {
                if (!m_uiThread.isCurrent())
                    return RPC_E_WRONG_THREAD;  // the live arrangement belongs to the UI thread
                m_mixdown.publish(buildMixSnapshot());
            }
            m_mixdown.read(AmountSamples, mix);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (mix.empty())
            return S_OK;
        SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(mix.size()));
        if (!array)
            return E_OUTOFMEMORY;
        void* data = nullptr;
        if (SafeArrayAccessData(array, &data) != S_OK) {
            SafeArrayDestroy(array);
            return E_UNEXPECTED;
        }
        std::memcpy(data, mix.data(), mix.size() * sizeof(int16_t));
        SafeArrayUnaccessData(array);
        *pVal = array;
        return S_OK;
    });
}

}  // namespace nuv::automation
