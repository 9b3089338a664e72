/*
 * Keeps one record of the tool under the mouse and derives from it whether a tip is due. mouseAt
 * turns a point into that record through toolAt, and visibleTip and timeUntilTip later judge it
 * against the time they are given. The record holds ids, not pointers, so hoveredTool looks the
 * tool up again on each query and a changed text or rectangle takes effect at once. A changed
 * rectangle does not move the hover by itself; that waits for the next mouseAt.
 */
#include "ToolTipBoard.h"

namespace nuv::sdlhost {
namespace {

// The right and bottom edges lie outside, so two tools sharing an edge never both match, and an
// empty rectangle contains nothing.
bool contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

}  // namespace

bool sameTip(const std::optional<VisibleTip>& a, const std::optional<VisibleTip>& b)
{
    // Two absent tips are equal; an absent and a present one are not.
    if (!a || !b)
        return !a && !b;
    const auto sameRect = [](const RECT& p, const RECT& q) {
        return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
    };
    return a->text == b->text && sameRect(a->toolRect, b->toolRect) && a->mouse.x == b->mouse.x &&
           a->mouse.y == b->mouse.y && a->maxWidth == b->maxWidth && a->balloon == b->balloon;
}

ToolTipWindowId ToolTipBoard::createWindow(const ToolTipWindowStyle& windowStyle)
{
    // Ids count up from 1, so the map's key order is the order of creation, which toolAt walks
    // backwards.
    const ToolTipWindowId id = m_nextWindow++;
    m_windows[id].style = windowStyle;
    return id;
}

void ToolTipBoard::destroyWindow(ToolTipWindowId window)
{
    m_windows.erase(window);
    if (m_hover && m_hover->window == window)
        m_hover.reset();
}

void ToolTipBoard::addTool(ToolTipWindowId window, const ToolInfo& tool)
{
    auto found = m_windows.find(window);
    // An unknown window is ignored. A known tool id is replaced whole, and a hover on it keeps its
    // start time.
    if (found != m_windows.end())
        found->second.tools[tool.toolId] = tool;
}

void ToolTipBoard::removeTool(ToolTipWindowId window, UINT toolId)
{
    auto found = m_windows.find(window);
    if (found != m_windows.end())
        found->second.tools.erase(toolId);
    // Without this, a tool added again under the same id would inherit the old wait or dismissal.
    if (m_hover && m_hover->window == window && m_hover->toolId == toolId)
        m_hover.reset();
}

void ToolTipBoard::setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect)
{
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    auto tool = found->second.tools.find(toolId);
    if (tool != found->second.tools.end())
        tool->second.rect = rect;
}

void ToolTipBoard::setToolText(ToolTipWindowId window, UINT toolId, const std::string& text)
{
    auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    auto tool = found->second.tools.find(toolId);
    if (tool != found->second.tools.end())
        tool->second.text = text;
}

void ToolTipBoard::setMaxTipWidth(ToolTipWindowId window, int width)
{
    auto found = m_windows.find(window);
    if (found != m_windows.end())
        found->second.maxTipWidth = width;
}

std::optional<ToolTipBoard::Hover> ToolTipBoard::toolAt(POINT point, SIZE clientSize) const
{
    const RECT client{0, 0, clientSize.cx, clientSize.cy};
    if (!contains(client, point))
        return std::nullopt;
    // Inside one window the lowest tool id wins: where tools 3 and 7 overlap, 3 is found.
    for (auto window = m_windows.rbegin(); window != m_windows.rend(); ++window) {
        for (const auto& [id, tool] : window->second.tools) {
            // A tool named by the window covers the whole client area.
            const RECT& area = (tool.flags & TTF_IDISHWND) ? client : tool.rect;
            if (contains(area, point)) {
                Hover hover;
                hover.window = window->first;
                hover.toolId = id;
                return hover;
            }
        }
    }
    return std::nullopt;
}

const ToolInfo* ToolTipBoard::hoveredTool() const
{
    if (!m_hover)
        return nullptr;
    auto window = m_windows.find(m_hover->window);
    if (window == m_windows.end())
        return nullptr;
    auto tool = window->second.tools.find(m_hover->toolId);
    return tool == window->second.tools.end() ? nullptr : &tool->second;
}

void ToolTipBoard::mouseAt(POINT point, SIZE clientSize, uint32_t nowMs)
{
    // Stored even when no tool is hit, because visibleTip needs it for tools that cover the whole
    // client area.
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
    // A different tool starts a full new wait, and its hover begins undismissed.
    under->mouse = point;
    under->sinceMs = nowMs;
    m_hover = under;
}

void ToolTipBoard::dismiss()
{
    // The hover is flagged, not reset: with it gone, the next move inside the same tool would
    // start a new wait and bring the tip back.
    if (m_hover)
        m_hover->dismissed = true;
}

std::optional<VisibleTip> ToolTipBoard::visibleTip(uint32_t nowMs) const
{
    const ToolInfo* tool = hoveredTool();
    // The unsigned difference survives a wrap of the millisecond counter: from 0xFFFFFFF0 to 0x10
    // counts as 32 ms.
    if (!tool || m_hover->dismissed || tool->text.empty() || nowMs - m_hover->sinceMs < kInitialDelayMs)
        return std::nullopt;
    // at() cannot throw here, since hoveredTool has just found this window.
    const Window& window = m_windows.at(m_hover->window);
    VisibleTip tip;
    tip.text = tool->text;
    tip.toolRect = (tool->flags & TTF_IDISHWND) ? RECT{0, 0, m_clientSize.cx, m_clientSize.cy} : tool->rect;
    tip.mouse = m_hover->mouse;
    // The initial -1 also ends up as 0, no limit.
    tip.maxWidth = window.maxTipWidth > 0 ? window.maxTipWidth : 0;
    tip.balloon = (window.style.style & TTS_BALLOON) != 0;
    return tip;
}

std::optional<uint32_t> ToolTipBoard::timeUntilTip(uint32_t nowMs) const
{
    const ToolInfo* tool = hoveredTool();
    if (!tool || m_hover->dismissed || tool->text.empty())
        return std::nullopt;
    // For a hover begun at 1000, a call at 1200 returns 300; from 1500 on it returns none, because
    // visibleTip then yields the tip.
    const uint32_t waited = nowMs - m_hover->sinceMs;
    if (waited >= kInitialDelayMs)
        return std::nullopt;
    return kInitialDelayMs - waited;
}

}  // namespace nuv::sdlhost
