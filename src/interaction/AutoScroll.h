// The auto-scroll of a drag held above or below the lines region: a
// periodic worker that only keeps time.  Every period it posts one tick to
// the UI thread through the site; the tick runs there (scroll and frame),
// never on the worker.  Ticks hold a weak handle: one that arrives after
// stop(), or after the owner went, does nothing.  stop() joins the worker.
#pragma once

#include "events/PeriodicWorker.h"

#include <nuv/WindowSite.h>

#include <chrono>
#include <functional>
#include <memory>

namespace nuv::interaction {

class AutoScroll {
public:
    AutoScroll() = default;
    ~AutoScroll() { stop(); }
    AutoScroll(const AutoScroll&) = delete;
    AutoScroll& operator=(const AutoScroll&) = delete;

    // Starts ticking.  A running worker with the same period keeps its
    // timing and runs the new tick; another period starts the timing anew.
    // Call on the UI thread; tick runs there.
    void start(WindowSite& site, std::chrono::milliseconds period, std::function<void()> tick);
    // Stops and joins the worker; ticks already posted do nothing.
    void stop();
    bool running() const { return m_worker.running(); }
    // Ticks run since the last start.
    int ticks() const { return m_ticks; }

private:
    // What posted ticks reach; emptied by stop() (on the UI thread, where ticks run).
    struct Target {
        std::function<void()> tick;
        int* counter = nullptr;
    };

    events::PeriodicWorker m_worker;
    std::chrono::milliseconds m_period{0};
    std::shared_ptr<Target> m_target;
    int m_ticks = 0;
};

}  // namespace nuv::interaction
