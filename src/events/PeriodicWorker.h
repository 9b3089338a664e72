// A worker thread that only keeps time: at each due time it posts one tick
// to the UI thread, and while a posted tick has not run yet it posts no
// other, so a busy UI thread never finds a backlog.  The scroll-bar repeat,
// the drag's auto-scroll and the progress ticker are each one of these with
// their own timing and their own rules for a tick that arrives late.
//
//   worker:  wait ─ due? ─ tick queued? ─yes─ skip
//                                      └no── post(tick) ─ threw/false ─ not queued
//   UI:                                        tick runs: not queued ─ tick()
//
// The tick runs wherever the post function runs its work (the UI thread for
// a site); it may run after stop(), even after the owner went, so it must
// hold no more than a weak handle to what it reaches.  A post that throws
// (no memory for the work item, a site that cannot queue) loses that tick
// only; the worker goes on.
//
// Threads: start, stop and forgetQueuedTick belong to the owner's thread(s),
// never called concurrently on one worker.  stop() wakes the worker at once
// (stop token and condition variable), so joining never waits out a period.
#pragma once

#include "events/SiteHandOver.h"

#include <nuv/WindowSite.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace nuv::events {

class PeriodicWorker {
public:
    // Queues work on the UI thread; false when nothing was queued.  May throw.
    using Post = std::function<bool(std::function<void()>)>;

    struct Timing {
        std::chrono::milliseconds firstDelay;  // from start to the first tick
        std::chrono::milliseconds period;      // between due times after it
    };

    // Posting straight to a site, which must outlive the worker's run.
    static Post through(WindowSite& site);
    // Posting through the control's current site (none: nothing is queued).
    static Post through(SiteHandOver& handOver);

    PeriodicWorker() = default;
    ~PeriodicWorker() { stop(); }
    PeriodicWorker(const PeriodicWorker&) = delete;
    PeriodicWorker& operator=(const PeriodicWorker&) = delete;
    // Moving hands the running thread over (a target already running is stopped first).
    PeriodicWorker(PeriodicWorker&&) noexcept = default;
    PeriodicWorker& operator=(PeriodicWorker&& other) noexcept;

    // Starts timing from now; a worker already running is stopped first.
    void start(Post post, Timing timing, std::function<void()> tick);
    // Stops and joins the thread; ticks already posted still run.
    void stop();
    bool running() const { return m_thread.joinable(); }
    // The queued tick will never run (its site went): the next due time posts again.
    void forgetQueuedTick();

private:
    std::jthread m_thread;
    // Shared with the posted tick, which may outlive this run.
    std::shared_ptr<std::atomic<bool>> m_queued;
};

}  // namespace nuv::events
