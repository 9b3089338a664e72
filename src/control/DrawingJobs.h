// The background drawing jobs (wave building after an import) and the
// progress they show.  The first job starts the progress ticker and fires
// StartDrawing; the last one stops it, sets Percent to 100 and fires
// EndDrawing.  Jobs begin and end on any thread; the frames that bracket
// them and every tick run on the UI thread, handed over through the site.
#pragma once

#include "events/EventSender.h"
#include "events/OwnerHandle.h"
#include "events/PeriodicWorker.h"
#include "events/SiteHandOver.h"
#include "model/UiThread.h"

#include <nuv/ComTypes.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace nuv::control {

// What the jobs ask of the control, always on its UI thread.
class DrawingJobsHost {
public:
    // Before the first job (line caches off, one frame) or after the last
    // (Percent is 100: one frame with every wave image rebuilt, caches on).
    virtual void drawingFrame(bool finished) = 0;
    // No window to draw in: only what the next frame reads follows the jobs.
    virtual void lineCachesFollowJobs(bool finished) = 0;
    // The ticker's step: Percent recomputed from the selections, then a refresh.
    virtual LONG selectionsProgress() const = 0;
    virtual void progressFrame() = 0;
    virtual bool paintingDisabled() const = 0;
    virtual bool closing() const = 0;

protected:
    ~DrawingJobsHost() = default;
};

class DrawingJobs {
public:
    DrawingJobs(DrawingJobsHost& host, events::EventSender& events, events::SiteHandOver& handOver,
                const model::UiThread& uiThread, std::shared_ptr<events::OwnerHandle> owner);
    DrawingJobs(const DrawingJobs&) = delete;
    DrawingJobs& operator=(const DrawingJobs&) = delete;

    // Brackets one job; callable from any thread.  An end without a start does nothing.
    void start();
    void end();
    // The control goes: one last end stops the ticker and fires EndDrawing, without a frame.
    void finishAll();
    int count() const { return m_count.load(); }
    bool busy() const { return m_count.load() > 0; }

    // Percent: 100 outside jobs, the selections' mean progress during them.
    LONG percent() const { return m_percent.load(); }
    void setPercent(LONG percent) { m_percent = percent; }
    // The site changed: a tick queued at the old one may never run.
    void siteChanged();

private:
    void frameOnUiThread(bool finished);
    void finishedFrame();
    void startTicker();
    void tick();

    DrawingJobsHost& m_host;
    events::EventSender& m_events;
    events::SiteHandOver& m_handOver;
    const model::UiThread& m_uiThread;
    // Work handed to the UI thread holds it: it tells whether the control still lives.
    std::shared_ptr<events::OwnerHandle> m_owner;
    // The count changes under the mutex; the ticker is started by the first
    // job and stopped (and joined) by the last.
    std::mutex m_mutex;
    std::atomic<int> m_count{0};
    events::PeriodicWorker m_ticker;
    std::atomic<LONG> m_percent{100};
};

}  // namespace nuv::control
