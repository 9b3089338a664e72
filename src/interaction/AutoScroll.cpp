#include "interaction/AutoScroll.h"

namespace nuv::interaction {

void AutoScroll::start(WindowSite& site, std::chrono::milliseconds period, std::function<void()> tick)
{
    m_ticks = 0;
    if (!m_target)
        m_target = std::make_shared<Target>();
    m_target->tick = std::move(tick);
    m_target->counter = &m_ticks;
    if (m_worker.running() && period == m_period)
        return;  // one worker at a time
    m_period = period;
    // A weak handle in the work: the site may run it after stop() or teardown.
    // A site that runs posted work at once on the posting thread gets no
    // tick there: ticks scroll and paint, which only the UI thread does.
    m_worker.start(events::PeriodicWorker::through(site), {period, period},
                   [target = std::weak_ptr<Target>(m_target), sitePtr = &site] {
                       if (!sitePtr->isUiThread())
                           return;
                       if (const std::shared_ptr<Target> live = target.lock()) {
                           ++*live->counter;
                           live->tick();
                       }
                   });
}

void AutoScroll::stop()
{
    m_worker.stop();
    m_target.reset();  // ticks still queued at the site find nothing
}

}  // namespace nuv::interaction
