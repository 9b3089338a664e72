// The mixdown reader members.  BeginReading copies the arrangement into a
// snapshot on the control's thread (the UI thread: other threads are
// refused), and every edit while a reading session is open publishes a new
// one (refreshMixdownSnapshot); Seek, ReadAudio and EndReading work on the
// latest copy, so a host may call them from its audio thread while the user
// edits and hears each edit at its next read.
#include "automation/TimeLines.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

namespace {

constexpr SHORT kMaxMixChannels = 8;

}  // namespace

std::shared_ptr<const audio::MixSnapshot> TimeLines::mixSnapshotIfChanged()
{
    return m_mixArrangement.update(m_lines.lines(), MixInputs{m_view.maxPos(),
                                                              std::max(1, static_cast<int>(m_view.recalcFramerate())),
                                                              m_mixChannels.load(), m_view.fullZoom()});
}

// A copy that cannot be made for lack of memory leaves the reading on the
// previous one; the next edit tries again.
void TimeLines::refreshMixdownSnapshot() noexcept
{
    if (!m_uiThread.isCurrent() || !m_mixdown.hasSnapshot())
        return;
    try {
        m_mixdown.publish(mixSnapshotIfChanged());
    } catch (const std::exception&) {
    }
}

// Channel counts other than 1 to 8 are refused (the reads would divide by
// the count).
HRESULT TimeLines::BeginReading(SHORT AudioChannels)
{
    return onUiThread([&] {
        if (AudioChannels < 1 || AudioChannels > kMaxMixChannels)
            return E_INVALIDARG;
        m_mixChannels = AudioChannels;
        // A new session opens every source again.
        m_mixArrangement.invalidate();
        m_mixdown.publish(mixSnapshotIfChanged());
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
            // On the control's thread the read mixes the arrangement as it is
            // now (a host that reads without BeginReading gets its first
            // snapshot here); another thread reads what was published last,
            // and without a snapshot it is refused: the live arrangement
            // belongs to the UI thread.
            if (m_uiThread.isCurrent())
                m_mixdown.publish(mixSnapshotIfChanged());
            else if (!m_mixdown.hasSnapshot())
                return RPC_E_WRONG_THREAD;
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
