// The auto-scroll of a drag held above or below the lines region: a worker
// that only keeps time.  Every period it posts one tick to the UI thread
// through the site; the tick runs there (scroll and frame), never on the
// worker.  Ticks hold a weak handle: one that arrives after stop(), or after
// the owner went, does nothing.  stop() joins the worker.
#pragma once

#include <nuv/WindowSite.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace nuv::interaction {

class AutoScroll {
public:
    AutoScroll() = default;
    ~AutoScroll() { stop(); }
    AutoScroll(const AutoScroll&) = delete;
    AutoScroll& operator=(const AutoScroll&) = delete;

    // Starts ticking (a running worker keeps running with the new period
    // and tick).  Call on the UI thread; tick runs there.
    void start(WindowSite& site, std::chrono::milliseconds period, std::function<void()> tick);
    // Stops and joins the worker; ticks already posted do nothing.
    void stop();
    bool running() const { return m_worker.joinable(); }
    // Ticks run since the last start.
    int ticks() const { return m_ticks; }

private:
    // What posted ticks reach; emptied by stop() (on the UI thread, where ticks run).
    struct Target {
        std::function<void()> tick;
        int* counter = nullptr;
    };
    void run(std::stop_token stop, WindowSite* site, std::weak_ptr<Target> target);

    std::jthread m_worker;
    std::shared_ptr<Target> m_target;
    std::mutex m_mutex;  // the period, read by the worker
    std::condition_variable_any m_wake;
    std::chrono::milliseconds m_period{50};
    int m_ticks = 0;
};

}  // namespace nuv::interaction
