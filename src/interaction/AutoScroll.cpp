#include "interaction/AutoScroll.h"

#include <atomic>
#include <memory>

namespace nuv::interaction {

void AutoScroll::start(WindowSite& site, std::chrono::milliseconds period, std::function<void()> tick)
{
    {
        std::lock_guard lock(m_mutex);
        m_period = period;
    }
    m_ticks = 0;
    if (!m_target)
        m_target = std::make_shared<Target>();
    m_target->tick = std::move(tick);
    m_target->counter = &m_ticks;
    if (m_worker.joinable())
        return;  // one worker at a time
    m_worker = std::jthread([this, sitePtr = &site, target = std::weak_ptr<Target>(m_target)](std::stop_token stop) {
        run(stop, sitePtr, target);
    });
}

void AutoScroll::stop()
{
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_wake.notify_all();
        m_worker.join();
        m_worker = std::jthread();
    }
    m_target.reset();  // ticks still queued at the site find nothing
}

void AutoScroll::run(std::stop_token stop, WindowSite* site, std::weak_ptr<Target> target)
{
    // At most one tick waits at the site: a busy UI thread gets no backlog.
    const auto queued = std::make_shared<std::atomic<bool>>(false);
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_wake.wait_for(lock, stop, m_period, [] { return false; }), stop.stop_requested())
                return;
        }
        if (queued->exchange(true))
            continue;
        // A weak handle in the work: the site may run it after stop() or teardown.
        // A site that runs posted work at once on the posting thread gets no
        // tick there: ticks scroll and paint, which only the UI thread does.
        // A site that cannot queue the tick (its post threw) loses that tick
        // only; the worker goes on.
        try {
            site->postToUiThread([target, queued, site] {
                queued->store(false);
                if (!site->isUiThread())
                    return;
                if (const std::shared_ptr<Target> live = target.lock()) {
                    ++*live->counter;
                    live->tick();
                }
            });
        } catch (...) {
            queued->store(false);
        }
    }
}

}  // namespace nuv::interaction
