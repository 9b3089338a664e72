// Work that workers hand to the UI thread: posted through the site, or kept
// while the control has no site and run when the UI thread next enters a
// member (a host without a window has no queue of its own to run it from).
#include "automation/TimeLines.h"

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

void TimeLines::runOnUiThread(std::function<void()> work)
{
    if (m_handOver.post(work))
        return;
    std::lock_guard lock(m_keptWorkMutex);
    m_keptWork.push_back(std::move(work));
    m_hasKeptWork.store(true, std::memory_order_release);
}

void TimeLines::runKeptWork()
{
    // Nested member calls made by the work itself do not start another round.
    if (!m_hasKeptWork.load(std::memory_order_acquire) || m_runningKeptWork || m_closing)
        return;
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(m_keptWorkMutex);
        work.swap(m_keptWork);
        m_hasKeptWork.store(false, std::memory_order_relaxed);
    }
    m_runningKeptWork = true;
    for (auto& item : work) {
        try {
            item();
        } catch (...) {
            // A failed hand-over is dropped like a failed posted call.
        }
    }
    m_runningKeptWork = false;
}

}  // namespace nuv::automation
