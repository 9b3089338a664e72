// The auto-repeat of a held scroll-bar arrow or track: the first repeated
// step 550 ms after the press, then one every 50 ms until stop().
//
// The worker thread only keeps time.  It never touches the control or
// paints: at each due time it posts the step to the UI thread through the
// site, and while one posted step has not run yet it posts no other, so a
// busy UI thread is not flooded.  The step is built by the owner and must
// hold no more than a weak handle to it, because it may run after the
// repeat was stopped (or the owner destroyed); it checks that itself.
//
// Threads: start and stop are called on the UI thread.  stop() joins the
// worker, which wakes at once, so it never waits for a period to end.  The
// site must stay valid until stop() returns.
#pragma once

#include <nuv/WindowSite.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace nuv::control {

class ScrollRepeat {
public:
    static constexpr std::chrono::milliseconds kFirstDelay{550};
    static constexpr std::chrono::milliseconds kPeriod{50};

    ScrollRepeat() = default;
    ~ScrollRepeat() { stop(); }
    ScrollRepeat(const ScrollRepeat&) = delete;
    ScrollRepeat& operator=(const ScrollRepeat&) = delete;

    // Starts timing from now (a repeat already running is stopped first).
    void start(WindowSite& site, std::function<void()> step);
    // Stops and joins the worker; steps already posted still reach the UI thread.
    void stop();
    bool running() const { return m_thread.joinable(); }

private:
    std::jthread m_thread;
};

}  // namespace nuv::control
