// The selection's tooltip window: one tool over the clip's span on its line.
#include "model/Selection.h"

#include "model/PropertyHelpers.h"
#include "model/ToolTipWindow.h"

#include <nuv/BstrUtf8.h>

namespace nuv::model {

namespace {

constexpr int kDefaultMaxTipWidth = 1800;
constexpr UINT kToolId = 0;

// The cursor is measured from the control's top-left corner, and the far edges are exclusive: a
// width of 200 accepts x from 0 to 199.
bool cursorInsideControl(const WindowSite& site)
{
    const RECT position = site.positionRect();
    const POINT cursor = site.cursorPosition();
    const LONG width = position.right - position.left;
    const LONG height = position.bottom - position.top;
    return cursor.x >= 0 && cursor.x < width && cursor.y >= 0 && cursor.y < height;
}

}  // namespace

RECT Selection::toolRect() const
{
    RECT rect;
    rect.left = m_control->posToX(m_lineRect.left, m_lineRect.right, m_state.startPos);
    rect.right = m_control->posToX(m_lineRect.left, m_lineRect.right, m_state.endPos);
    // One pixel is trimmed at top and bottom, so a line from 10 to 50 gives a tool from 11 to 49.
    rect.top = m_lineRect.top + 1;
    rect.bottom = m_lineRect.bottom - 1;
    return rect;
}

void Selection::rebuildToolTip()
{
    // Destroyed first, so each early return below leaves the selection without a tip.
    m_toolTip.destroy();
    if (!m_control)
        return;
    WindowSite* site = m_control->site();
    if (!site || m_state.toolTipText.empty() || m_lineRect.top == m_lineRect.bottom || !cursorInsideControl(*site))
        return;

    ToolTipWindowStyle windowStyle = toolTipWindowStyle(m_state.toolTipStyle == ttRect);
    // Set for both styles, as toolTipWindowStyle gives a balloon no WS_EX_TOPMOST.
    windowStyle.topmost = true;
    if (!m_toolTip.create(*site, windowStyle))
        return;

    ToolInfo tool;
    // The tooltip subclasses the tool's window to see its mouse messages, so none need relaying.
    tool.flags = TTF_SUBCLASS;
    tool.toolId = kToolId;
    tool.text = Utf8FromUtf16(m_state.toolTipText);
    tool.rect = toolRect();
    site->addTool(m_toolTip.id(), tool);
    site->setMaxTipWidth(m_toolTip.id(), m_state.toolTipMaxWidth >= 1 ? m_state.toolTipMaxWidth : kDefaultMaxTipWidth);
}

// Shifts the existing tool only; changed text or style needs rebuildToolTip.
void Selection::moveToolTip()
{
    if (m_toolTip && m_control)
        m_toolTip.site()->setToolRect(m_toolTip.id(), kToolId, toolRect());
}

void Selection::setToolTipMaxWidth(LONG width)
{
    // Zero stands for the default: -5 is stored as 0 and applied as 1800.
    m_state.toolTipMaxWidth = width > 0 ? width : 0;
    if (m_toolTip)
        m_toolTip.site()->setMaxTipWidth(m_toolTip.id(),
                                         m_state.toolTipMaxWidth >= 1 ? m_state.toolTipMaxWidth : kDefaultMaxTipWidth);
}

}  // namespace nuv::model
