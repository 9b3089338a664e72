#include "control/DrawingJobs.h"

#include <chrono>

namespace nuv::control {

DrawingJobs::DrawingJobs(DrawingJobsHost& host, events::EventSender& events, events::SiteHandOver& handOver,
                         const model::UiThread& uiThread, std::shared_ptr<events::OwnerHandle> owner)
    : m_host(host), m_events(events), m_handOver(handOver), m_uiThread(uiThread), m_owner(std::move(owner))
{
}

void DrawingJobs::start()
{
    {
        std::lock_guard lock(m_mutex);
        if (++m_count != 1)
            return;
        startTicker();
    }
    frameOnUiThread(false);
    m_events.fireStartDrawing();
}

void DrawingJobs::end()
{
    events::PeriodicWorker finished;
    {
        std::lock_guard lock(m_mutex);
        if (m_count <= 0)
            return;  // unbalanced: no job to end
        if (--m_count != 0)
            return;
        finished = std::move(m_ticker);
    }
    finished.stop();
    if (!m_host.closing())
        frameOnUiThread(true);
    m_events.fireEndDrawing();  // handed over after the frame when off the UI thread
}

void DrawingJobs::finishAll()
{
    {
        std::lock_guard lock(m_mutex);
        m_count = 1;
    }
    end();
}

void DrawingJobs::finishedFrame()
{
    m_percent = 100;
    m_host.drawingFrame(true);
}

// Jobs end on import threads, which must not walk the lines or render while
// the UI thread edits them: the frame is handed over like the events.
void DrawingJobs::frameOnUiThread(bool finished)
{
    if (m_uiThread.isCurrent()) {
        finished ? finishedFrame() : m_host.drawingFrame(false);
        return;
    }
    const bool posted = m_handOver.post([owner = m_owner, this, finished] {
        if (const ComPtr<IUnknown> alive = owner->lock())
            finished ? finishedFrame() : m_host.drawingFrame(false);
    });
    if (posted)
        return;
    // No window: nothing is drawn, only what the next frame reads is set.
    if (finished)
        m_percent = 100;
    m_host.lineCachesFollowJobs(finished);
}

// The lines and selections belong to the UI thread, so the ticker only
// keeps time: every 50 ms it hands one tick to the UI thread (never more than
// one queued), which recomputes Percent and refreshes there.  Without a site
// nothing is drawn and Percent is recomputed by the tick on the next one.
void DrawingJobs::startTicker()
{
    constexpr events::PeriodicWorker::Timing timing{std::chrono::milliseconds(50), std::chrono::milliseconds(50)};
    m_ticker.start(events::PeriodicWorker::through(m_handOver), timing, [owner = m_owner, this] {
        if (const ComPtr<IUnknown> alive = owner->lock())
            tick();
    });
}

void DrawingJobs::siteChanged()
{
    std::lock_guard lock(m_mutex);
    m_ticker.forgetQueuedTick();
}

void DrawingJobs::tick()
{
    if (m_count == 0 || m_host.paintingDisabled())
        return;
    m_percent = m_host.selectionsProgress();
    m_host.progressFrame();
}

}  // namespace nuv::control
