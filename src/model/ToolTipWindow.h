// The tooltip window of a model object (markers, a selection): the window
// id kept together with the site that created it, so that the window is
// always destroyed on that site, never on whichever site is current.  The
// control tears every tooltip down before its site changes.
#pragma once

#include <nuv/WindowSite.h>

namespace nuv::model {

// A rectangle tip is topmost, shows even while the control is inactive and
// belongs to the control's window; a balloon belongs to no window.
inline ToolTipWindowStyle toolTipWindowStyle(bool rectangle)
{
    ToolTipWindowStyle style;
    if (!rectangle) {
        style.exStyle = 0;
        style.style = WS_POPUP | TTS_NOPREFIX | TTS_BALLOON;
        style.ownedByControl = false;
    } else {
        style.exStyle = WS_EX_TOPMOST;
        style.style = WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP;
        style.ownedByControl = true;
    }
    return style;
}

class ToolTipWindow {
public:
    ToolTipWindow() = default;
    ~ToolTipWindow() { destroy(); }
    ToolTipWindow(const ToolTipWindow&) = delete;
    ToolTipWindow& operator=(const ToolTipWindow&) = delete;

    // Replaces any window by a new one on site; false when the site made none.
    bool create(WindowSite& site, const ToolTipWindowStyle& windowStyle)
    {
        destroy();
        m_window = site.createToolTipWindow(windowStyle);
        m_site = m_window ? &site : nullptr;
        return m_window != 0;
    }
    void destroy()
    {
        if (m_window)
            m_site->destroyToolTipWindow(m_window);
        m_site = nullptr;
        m_window = 0;
    }

    explicit operator bool() const { return m_window != 0; }
    ToolTipWindowId id() const { return m_window; }
    // The site the window lives on; null without a window.
    WindowSite* site() const { return m_site; }

private:
    WindowSite* m_site = nullptr;
    ToolTipWindowId m_window = 0;  // 0: none
};

}  // namespace nuv::model
