// How work crosses from a worker to the UI thread: through the control's
// current site, whose postToUiThread queues it (never runs it inline).
//
// The site changes on the UI thread, and the host may destroy the old one as
// soon as SetSite returns, so setSite waits until no worker is still posting
// through it.  No lock is held while the site is called: a worker counts
// itself in before it reads the site and out after the call.
//
//   worker:   ++posting ─ read site ─ site->postToUiThread ─ --posting
//   UI:                     store new site ─ wait for posting == 0 ─ return
//
// A worker that counted itself in after the store reads the new site; one
// that read the old site is counted, so setSite waits for it.
#pragma once

#include <nuv/WindowSite.h>

#include <atomic>
#include <functional>
#include <thread>

namespace nuv::events {

class SiteHandOver {
public:
    SiteHandOver() = default;
    SiteHandOver(const SiteHandOver&) = delete;
    SiteHandOver& operator=(const SiteHandOver&) = delete;

    // Any thread: queues work on the site's UI thread; false without a site,
    // or when the site could not queue it (its postToUiThread threw: the
    // work is dropped, the worker goes on).
    bool post(std::function<void()> work) noexcept
    {
        m_posting.fetch_add(1);
        WindowSite* site = m_site.load();
        bool posted = false;
        if (site) {
            try {
                site->postToUiThread(std::move(work));
                posted = true;
            } catch (...) {
            }
        }
        m_posting.fetch_sub(1);
        return posted;
    }

    // UI thread: returns once no worker can reach the old site any more.
    void setSite(WindowSite* site)
    {
        m_site.store(site);
        while (m_posting.load() != 0)
            std::this_thread::yield();
    }

    WindowSite* site() const { return m_site.load(); }

private:
    std::atomic<WindowSite*> m_site{nullptr};
    std::atomic<int> m_posting{0};
};

}  // namespace nuv::events
