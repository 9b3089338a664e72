// The queue behind a host site's postToUiThread: any thread adds work, the
// UI thread runs it.  Shared by the command-line tool's site and the demo's.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace nuv::hosts {

class PostedWork {
public:
    // Any thread.
    void add(std::function<void()> work)
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }

    // UI thread: runs everything queued, including work queued meanwhile;
    // returns how many ran.
    size_t runAll()
    {
        size_t ran = 0;
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(m_mutex);
                if (m_queue.empty())
                    return ran;
                work = std::move(m_queue.front());
                m_queue.pop_front();
            }
            work();  // outside the lock: the work may post more
            ++ran;
        }
    }

private:
    std::mutex m_mutex;  // guards m_queue only
    std::deque<std::function<void()>> m_queue;
};

}  // namespace nuv::hosts
