/*
 * Runs one playback at a time: start builds the output, opens the control's reader, then creates
 * the feed and lets the output pull from it. step, polled by the event loop, turns the feed's
 * pulled count into a cursor position and ends the run when the feed is drained or the output
 * full. stop takes the parts down and keeps the heard position for the next start. The feed's
 * existence is what marks playback as running.
 */
#include "Playback.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace nuv::demo {

Playback::Playback(IATimeLines& control, OutputFactory makeOutput)
    : m_control(&control), m_makeOutput(std::move(makeOutput))
{
}

Playback::~Playback() { stop(); }

bool Playback::start(std::string& error)
{
    if (playing())
        return true;
    IATimeLines& control = *m_control;
    LONG minPos = 0, maxPos = 0;
    control.get_MinPos(&minPos);
    control.get_MaxPos(&maxPos);
    if (m_position < 0)
        control.GetMoveCursorPos(&m_position);
    // With a range of 0 to 48000, a position of 48000 starts again at 0 while 47999 is kept.
    if (m_position < minPos || m_position >= maxPos)
        m_position = minPos;

    double rate = 0;
    control.get_RecalcFramerate(&rate);
    // A rate of 44100.7 becomes 44100; one below 1, too large for int or NaN becomes 0 and is
    // refused.
    const int frameRate = rate >= 1 && rate < std::numeric_limits<int>::max() ? static_cast<int>(rate) : 0;
    if (frameRate == 0) {
        error = "the project's frame rate cannot be played";
        return false;
    }
    // Made before BeginReading, so a failure here leaves no reader to close.
    std::unique_ptr<AudioOutput> output = m_makeOutput(frameRate, kChannels, error);
    if (!output)
        return false;
    // The reader's copy of the arrangement is taken here, on the UI thread;
    // edits made while playing are heard from the next start.
    if (const HRESULT hr = control.BeginReading(kChannels); FAILED(hr)) {
        char text[64];
        std::snprintf(text, sizeof text, "the mix cannot be read (0x%08X)", static_cast<unsigned>(hr));
        error = text;
        return false;
    }

    reveal(m_position);
    control.BeginMoveCursor();
    control.DrawMoveCursor(m_position);
    m_startedAt = m_position;
    m_feed = std::make_unique<MixFeed>(control, m_position, kChannels);
    m_output = std::move(output);
    m_output->start(*m_feed);
    m_stepScheduled = false;
    return true;
}

void Playback::stop()
{
    if (!playing())
        return;
    // The order matters: the output pulls from the feed so it stops first, heardPosition needs
    // both objects, and the feed's thread must be joined before the reader is closed.
    m_output->stop();
    m_position = heardPosition();
    m_output.reset();
    m_feed.reset();
    m_control->EndReading();
    m_control->DrawMoveCursor(m_position);
    m_control->EndMoveCursor();
}

bool Playback::toggle(std::string& error)
{
    if (playing()) {
        stop();
        return true;
    }
    return start(error);
}

void Playback::moveTo(LONG position)
{
    stop();
    m_position = position;
}

LONG Playback::heardPosition() const
{
    const uint64_t pulled = m_feed->framesPulled();
    const auto latency = static_cast<uint64_t>(std::max<LONG>(m_output->latencyFrames(), 0));
    // Started at 1000 with 4800 frames pulled and a latency of 960, the cursor goes to 4840; until
    // more than 960 frames are pulled it stays at 1000.
    const uint64_t heard = pulled > latency ? pulled - latency : 0;
    return static_cast<LONG>(
        std::min<uint64_t>(static_cast<uint64_t>(m_startedAt) + heard, std::numeric_limits<LONG>::max()));
}

void Playback::step(uint32_t now)
{
    if (!playing())
        return;
    // Wrap-safe: the tick counter may run over 32 bits during a long session.
    if (m_stepScheduled && static_cast<int32_t>(now - m_nextStep) < 0)
        return;
    m_stepScheduled = true;
    // Counted from now, not from the missed due time, so a late call does not cause a burst of
    // steps.
    m_nextStep = now + kStepMs;
    if (m_feed->drained() || m_output->full()) {
        stop();
        return;
    }
    // Past EndView this pages the view, so the cursor stays in sight.
    m_control->DrawMoveCursor(heardPosition());
}

std::optional<uint32_t> Playback::nextStepIn(uint32_t now) const
{
    if (!playing())
        return std::nullopt;
    if (!m_stepScheduled)
        return 0;
    const auto left = static_cast<int32_t>(m_nextStep - now);
    return static_cast<uint32_t>(std::max(left, 0));
}

void Playback::reveal(LONG position)
{
    IATimeLines& control = *m_control;
    LONG startView = 0, endView = 0, minPos = 0, maxPos = 0;
    control.get_StartView(&startView);
    control.get_EndView(&endView);
    if (position >= startView && position <= endView)
        return;
    control.get_MinPos(&minPos);
    control.get_MaxPos(&maxPos);
    const long long length = static_cast<long long>(endView) - startView;
    // A view of 0 to 1000 asked to show 4500 in a range ending at 5000 becomes 4000 to 5000,
    // keeping its length.
    long long start = position, end = position + length;
    if (end > maxPos) {
        end = maxPos;
        start = std::max<long long>(minPos, maxPos - length);
    }
    control.BeginUpdate();
    control.SetViewRange(static_cast<LONG>(start), static_cast<LONG>(end));
    control.EndUpdate();  // one frame in the new view, the one the cursor is drawn over
}

}  // namespace nuv::demo
