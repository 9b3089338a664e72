// The tooltip windows the control creates, kept as data the host draws, the
// way the platform's tooltip class keeps them: windows with styles and a
// maximum tip width, each holding tools (an id, a rectangle of the control's
// client area, a text).  The host feeds it the mouse; a tip shows once the
// mouse has rested on a tool with a text for the initial delay, and goes
// when the mouse leaves the tool, a button is pressed or the tool changes.
// nuv::SiteBase keeps one for the control's tooltip calls.
//
// Pure state, no drawing and no clock of its own: times are milliseconds
// the caller passes in.  UI thread only.
#pragma once

#include <nuv/WindowSite.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace nuv {

struct VisibleTip {
    std::string text;
    RECT toolRect{};      // client coordinates of the tool
    POINT mouse{};        // where the mouse rested
    int maxWidth = 0;     // pixels; 0 for no limit
    bool balloon = false;
};

// Whether two answers of visibleTip show the same thing.
bool sameTip(const std::optional<VisibleTip>& a, const std::optional<VisibleTip>& b);

class ToolTipModel {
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

namespace detail {

inline bool toolTipContains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace detail

inline bool sameTip(const std::optional<VisibleTip>& a, const std::optional<VisibleTip>& b)
{
    if (!a || !b)
        return !a && !b;
    const auto sameRect = [](const RECT& p, const RECT& q) {
        return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
    };
    return a->text == b->text && sameRect(a->toolRect, b->toolRect) && a->mouse.x == b->mouse.x &&
           a->mouse.y == b->mouse.y && a->maxWidth == b->maxWidth && a->balloon == b->balloon;
}

inline ToolTipWindowId ToolTipModel::createWindow(const ToolTipWindowStyle& windowStyle)
{
    const ToolTipWindowId id = m_nextWindow++;
    m_windows[id].style = windowStyle;
    return id;
}

inline void ToolTipModel::destroyWindow(ToolTipWindowId window)
{
    m_windows.erase(window);
    if (m_hover && m_hover->window == window)
        m_hover.reset();
}

inline void ToolTipModel::addTool(ToolTipWindowId window, const ToolInfo& tool)
{
    auto found = m_windows.find(window);
    if (found != m_windows.end())
        found->second.tools[tool.toolId] = tool;
}

inline void ToolTipModel::removeTool(ToolTipWindowId window, UINT toolId)
{
    auto found = m_windows.find(window);
    if (found != m_windows.end())
        found->second.tools.erase(toolId);
    if (m_hover && m_hover->window == window && m_hover->toolId == toolId)
        m_hover.reset();
}

inline void ToolTipModel::setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect)
{
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    auto tool = found->second.tools.find(toolId);
    if (tool != found->second.tools.end())
        tool->second.rect = rect;
}

inline void ToolTipModel::setToolText(ToolTipWindowId window, UINT toolId, const std::string& text)
{
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    auto tool = found->second.tools.find(toolId);
    if (tool != found->second.tools.end())
        tool->second.text = text;
}

inline void ToolTipModel::setMaxTipWidth(ToolTipWindowId window, int width)
{
    auto found = m_windows.find(window);
    if (found != m_windows.end())
        found->second.maxTipWidth = width;
}

inline std::optional<ToolTipModel::Hover> ToolTipModel::toolAt(POINT point, SIZE clientSize) const
{
    const RECT client{0, 0, clientSize.cx, clientSize.cy};
    if (!detail::toolTipContains(client, point))
        return std::nullopt;
    for (auto window = m_windows.rbegin(); window != m_windows.rend(); ++window) {
        for (const auto& [id, tool] : window->second.tools) {
            // A tool named by the window covers the whole client area.
            const RECT& area = (tool.flags & TTF_IDISHWND) ? client : tool.rect;
            if (detail::toolTipContains(area, point)) {
                Hover hover;
                hover.window = window->first;
                hover.toolId = id;
                return hover;
            }
        }
    }
    return std::nullopt;
}

inline const ToolInfo* ToolTipModel::hoveredTool() const
{
    if (!m_hover)
        return nullptr;
    auto window = m_windows.find(m_hover->window);
    if (window == m_windows.end())
        return nullptr;
    auto tool = window->second.tools.find(m_hover->toolId);
    return tool == window->second.tools.end() ? nullptr : &tool->second;
}

inline void ToolTipModel::mouseAt(POINT point, SIZE clientSize, uint32_t nowMs)
{
    m_clientSize = clientSize;
    std::optional<Hover> under = toolAt(point, clientSize);
    if (!under) {
        m_hover.reset();
        return;
    }
    if (m_hover && m_hover->window == under->window && m_hover->toolId == under->toolId) {
        // Moving within the tool keeps the tip (or the wait for it); a tip
        // not yet shown follows the mouse.
        if (nowMs - m_hover->sinceMs < kInitialDelayMs)
            m_hover->mouse = point;
        return;
    }
    under->mouse = point;
    under->sinceMs = nowMs;
    m_hover = under;
}

inline void ToolTipModel::dismiss()
{
    if (m_hover)
        m_hover->dismissed = true;
}

inline std::optional<VisibleTip> ToolTipModel::visibleTip(uint32_t nowMs) const
{
    const ToolInfo* tool = hoveredTool();
    if (!tool || m_hover->dismissed || tool->text.empty() || nowMs - m_hover->sinceMs < kInitialDelayMs)
        return std::nullopt;
    const Window& window = m_windows.at(m_hover->window);
    VisibleTip tip;
    tip.text = tool->text;
    tip.toolRect = (tool->flags & TTF_IDISHWND) ? RECT{0, 0, m_clientSize.cx, m_clientSize.cy} : tool->rect;
    tip.mouse = m_hover->mouse;
    tip.maxWidth = window.maxTipWidth > 0 ? window.maxTipWidth : 0;
    tip.balloon = (window.style.style & TTS_BALLOON) != 0;
    return tip;
}

inline std::optional<uint32_t> ToolTipModel::timeUntilTip(uint32_t nowMs) const
{
    const ToolInfo* tool = hoveredTool();
    if (!tool || m_hover->dismissed || tool->text.empty())
        return std::nullopt;
    const uint32_t waited = nowMs - m_hover->sinceMs;
    if (waited >= kInitialDelayMs)
        return std::nullopt;
    return kInitialDelayMs - waited;
}


}  // namespace nuv
