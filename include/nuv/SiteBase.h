// The parts of a window site that every host writes the same way, so that a
// host implements only what its toolkit does differently: the client size
// and position, present, invalidate, capture, cursors and the mouse position
// (the WindowSite members left pure here), plus the wake-up of its event
// loop.
//
//   posted work     postToUiThread queues the work and calls wakeUiThread();
//                   the host's loop then calls runPostedWork() on the UI
//                   thread (the thread that constructed the site);
//   tooltips        kept as data in a ToolTipModel: the host feeds it the
//                   mouse and draws what visibleTip() says, on a change of
//                   toolTipsChanged() or a timer;
//   message boxes   never block the caller (an import worker, or the control
//                   in the middle of an operation): each is queued as posted
//                   work and answered IDOK at once, then shown through
//                   showMessage() on the UI thread.
//
//   class MySite final : public nuv::SiteBase {
//       void wakeUiThread() override { myLoop.wake(); }  // any thread
//       ...
//   };
//   // in the loop, on the UI thread:  site.runPostedWork();
#pragma once

#include <nuv/ToolTipModel.h>
#include <nuv/WindowSite.h>

#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace nuv {

// What messageBox answers: the OK button.
inline constexpr int kMessageBoxOk = 1;

class SiteBase : public WindowSite {
public:
    SiteBase() : m_uiThread(std::this_thread::get_id()) {}
    SiteBase(const SiteBase&) = delete;
    SiteBase& operator=(const SiteBase&) = delete;

    // ---- posted work ----

    // Any thread; never runs the work inline.
    void postToUiThread(std::function<void()> work) override
    {
        {
            std::lock_guard lock(m_postedMutex);
            m_posted.push_back(std::move(work));
        }
        wakeUiThread();
    }
    bool isUiThread() const override { return std::this_thread::get_id() == m_uiThread; }
    // UI thread: runs everything posted, in order, including work posted
    // meanwhile; returns how many ran.  Work queued when the site goes is
    // dropped unrun.
    size_t runPostedWork()
    {
        size_t ran = 0;
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(m_postedMutex);
                if (m_posted.empty())
                    return ran;
                work = std::move(m_posted.front());
                m_posted.pop_front();
            }
            work();  // outside the lock: the work may post more
            ++ran;
        }
    }

    // ---- tooltips (UI thread) ----

    const ToolTipModel& toolTips() const { return m_toolTips; }
    // For the host's mouse: mouseAt, dismiss.
    ToolTipModel& toolTips() { return m_toolTips; }

    ToolTipWindowId createToolTipWindow(const ToolTipWindowStyle& windowStyle) override
    {
        const ToolTipWindowId window = m_toolTips.createWindow(windowStyle);
        toolTipsChanged();
        return window;
    }
    void destroyToolTipWindow(ToolTipWindowId window) override
    {
        m_toolTips.destroyWindow(window);
        toolTipsChanged();
    }
    void addTool(ToolTipWindowId window, const ToolInfo& tool) override
    {
        m_toolTips.addTool(window, tool);
        toolTipsChanged();
    }
    void removeTool(ToolTipWindowId window, UINT toolId) override
    {
        m_toolTips.removeTool(window, toolId);
        toolTipsChanged();
    }
    void setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect) override
    {
        m_toolTips.setToolRect(window, toolId, rect);
        toolTipsChanged();
    }
    void setToolText(ToolTipWindowId window, UINT toolId, const std::string& text) override
    {
        m_toolTips.setToolText(window, toolId, text);
        toolTipsChanged();
    }
    void setMaxTipWidth(ToolTipWindowId window, int width) override
    {
        m_toolTips.setMaxTipWidth(window, width);
        toolTipsChanged();
    }

    // ---- message boxes ----

    // Any thread: answered kMessageBoxOk at once, shown later.
    int messageBox(const std::string& text, const std::string& caption, UINT flags) override
    {
        // Shown after the call that asked for it has returned: a worker is
        // never held up, and the control is not re-entered from inside its
        // own operation while a dialog runs its loop.
        postToUiThread([this, text, caption, flags] { showMessage(text, caption, flags); });
        return kMessageBoxOk;
    }

protected:
    // Any thread, after work was queued: make the UI thread call
    // runPostedWork() soon.  A wake-up that comes to nothing only delays
    // the work until the loop next drains the queue.
    virtual void wakeUiThread() = 0;
    // UI thread, from runPostedWork(): a message box the control asked for
    // ("Critical Error" and the reason).  The default writes it to standard error.
    virtual void showMessage(const std::string& text, const std::string& caption, UINT flags)
    {
        (void)flags;
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    // UI thread: a tooltip window or tool came, went or changed; what
    // toolTips().visibleTip() says may be different now.
    virtual void toolTipsChanged() {}

private:
    const std::thread::id m_uiThread;
    std::mutex m_postedMutex;  // guards m_posted only
    std::deque<std::function<void()>> m_posted;
    ToolTipModel m_toolTips;
};

}  // namespace nuv
