/*
 * Runs a thread that waits for due times and hands ticks to a post function. An atomic flag shared
 * with the posted tick is raised before posting and lowered when the tick runs, so one run has at
 * most one tick waiting.
 */
#include "events/PeriodicWorker.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace nuv::events {

PeriodicWorker::Post PeriodicWorker::through(WindowSite& site)
{
    // Always reports success, so a throw is the only failure the worker sees here.
    return [target = &site](std::function<void()> work) {
        target->postToUiThread(std::move(work));
        return true;
    };
}

PeriodicWorker::Post PeriodicWorker::through(SiteHandOver& handOver)
{
    return [target = &handOver](std::function<void()> work) { return target->post(std::move(work)); };
}

PeriodicWorker& PeriodicWorker::operator=(PeriodicWorker&& other) noexcept
{
    if (this != &other) {
        stop();
        m_thread = std::move(other.m_thread);
        m_queued = std::move(other.m_queued);
    }
    return *this;
}

void PeriodicWorker::start(Post post, Timing timing, std::function<void()> tick)
{
    stop();
    // Each run gets its own flag, so a tick left over from an earlier run cannot lower the new
    // one's.
    auto queued = std::make_shared<std::atomic<bool>>(false);
    m_queued = queued;
    m_thread = std::jthread([post = std::move(post), timing, tick = std::move(tick),
                             queued = std::move(queued)](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;  // woken by the stop request
        std::unique_lock lock(mutex);
        auto due = std::chrono::steady_clock::now() + timing.firstDelay;
        for (;;) {
            // The predicate is always false, so a spurious wake-up never posts early.
            wake.wait_until(lock, stop, due, [] { return false; });
            if (stop.stop_requested())
                return;
            // Counted from the last due time, not from now, so lateness does not add up: delay 300
            // and period 50 give 300, 350, 400.
            due += timing.period;
            if (queued->exchange(true))
                continue;  // the last tick has not run yet
            bool posted = false;
            try {
                posted = post([tick, queued] {
                    // Lowered before tick(), so a tick that throws does not block later ones.
                    queued->store(false);
                    tick();
                });
            } catch (...) {
                // Nothing was queued: only this tick is lost.
            }
            if (!posted)
                queued->store(false);
        }
    });
}

void PeriodicWorker::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
    m_thread = std::jthread();
}

void PeriodicWorker::forgetQueuedTick()
{
    if (m_queued)
        m_queued->store(false);
}

}  // namespace nuv::events
