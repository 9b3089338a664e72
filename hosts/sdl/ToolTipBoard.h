// The tooltip windows the control creates, kept the way the platform's
// tooltip class keeps them: windows with styles and a maximum tip width,
// each holding tools (an id, a rectangle of the control's client area, a
// text).  The host feeds it the mouse; a tip shows once the mouse has rested
// on a tool with a text for the initial delay, and goes when the mouse
// leaves the tool, a button is pressed or the tool changes.
//
// Pure state, no drawing and no clock of its own: times are milliseconds
// the caller passes in.  UI thread only.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace nuv::sdlhost {

struct VisibleTip {
    std::string text;
    RECT toolRect{};      // client coordinates of the tool
    POINT mouse{};        // where the mouse rested
    int maxWidth = 0;     // pixels; 0 for no limit
    bool balloon = false;
};

bool sameTip(const std::optional<VisibleTip>& a, const std::optional<VisibleTip>& b);

class ToolTipBoard {
public:
    static constexpr uint32_t kInitialDelayMs = 500;

    ToolTipWindowId createWindow(const ToolTipWindowStyle& windowStyle);
    void destroyWindow(ToolTipWindowId window);
    void addTool(ToolTipWindowId window, const ToolInfo& tool);
    void removeTool(ToolTipWindowId window, UINT toolId);
    void setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect);
    void setToolText(ToolTipWindowId window, UINT toolId, const std::string& text);
    void setMaxTipWidth(ToolTipWindowId window, int width);

    // The mouse at a point of a client area of the given size, at a time.
    void mouseAt(POINT point, SIZE clientSize, uint32_t nowMs);
    // A button press or the mouse leaving the window hides the tip until
    // the mouse moves onto another tool.
    void dismiss();

    // The tip to show at this time, if any.
    std::optional<VisibleTip> visibleTip(uint32_t nowMs) const;
    // Milliseconds until the pending tip shows, if one is pending.
    std::optional<uint32_t> timeUntilTip(uint32_t nowMs) const;

    size_t windowCount() const { return m_windows.size(); }

private:
    struct Window {
        ToolTipWindowStyle style;
        int maxTipWidth = -1;
        std::map<UINT, ToolInfo> tools;
    };
    struct Hover {
        ToolTipWindowId window = 0;
        UINT toolId = 0;
        POINT mouse{};
        uint32_t sinceMs = 0;
        bool dismissed = false;
    };

    // The tool under the point, topmost (most recent) window first.
    std::optional<Hover> toolAt(POINT point, SIZE clientSize) const;
    const ToolInfo* hoveredTool() const;

    std::map<ToolTipWindowId, Window> m_windows;
    ToolTipWindowId m_nextWindow = 1;
    std::optional<Hover> m_hover;
    SIZE m_clientSize{};
};

}  // namespace nuv::sdlhost
