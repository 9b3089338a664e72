#include "control/ScrollRepeat.h"

#include <condition_variable>
#include <mutex>

namespace nuv::control {

void ScrollRepeat::start(WindowSite& site, std::function<void()> step)
{
    stop();
    // Shared with the posted steps, which may outlive the worker.
    auto queued = std::make_shared<std::atomic<bool>>(false);
    WindowSite* target = &site;
    m_thread = std::jthread([target, step = std::move(step), queued](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        auto due = std::chrono::steady_clock::now() + kFirstDelay;
        while (!stop.stop_requested()) {
            wake.wait_until(lock, stop, due, [] { return false; });
            if (stop.stop_requested())
                break;
            due += kPeriod;
            if (queued->exchange(true))
                continue;  // the last step has not run yet
            try {
                target->postToUiThread([step, queued] {
                    queued->store(false);
                    step();
                });
            } catch (...) {
                queued->store(false);  // no memory for the work item: this step is skipped
            }
        }
    });
}

void ScrollRepeat::stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
    m_thread = std::jthread();
}

}  // namespace nuv::control
