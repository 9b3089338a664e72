// The selection's tooltip window: one tool over the clip's span on its line.
#include "model/Selection.h"

#include "model/PropertyHelpers.h"
#include "model/ToolTipWindowStyles.h"

#include <nuv/BstrUtf8.h>

namespace nuv::model {

namespace {

constexpr int kDefaultMaxTipWidth = 1800;

bool cursorInsideControl(const WindowSite& site)
{
    const RECT position = site.positionRect();
    const POINT cursor = site.cursorPosition();
    const LONG width = position.right - position.left;
    const LONG height = position.bottom - position.top;
    return cursor.x >= 0 && cursor.x < width && cursor.y >= 0 && cursor.y < height;
}

}  // namespace

void Selection::destroyToolTip()
{
    if (!m_toolTip)
        return;
    // Without a site the window went with it.
    if (m_control) {
        if (WindowSite* site = m_control->site())
            site->destroyToolTipWindow(m_toolTip);
    }
    m_toolTip = 0;
}

void Selection::rebuildToolTip()
{
    if (!m_control)
        return;
    destroyToolTip();
    WindowSite* site = m_control->site();
    if (!site || m_state.toolTipText.empty() || m_lineRect.top == m_lineRect.bottom || !cursorInsideControl(*site))
        return;

    ToolTipWindowStyle windowStyle = toolTipWindowStyle(m_state.toolTipStyle == ttRect);
    windowStyle.topmost = true;
    m_toolTip = site->createToolTipWindow(windowStyle);
    if (!m_toolTip)
        return;

    ToolInfo tool;
    tool.flags = TTF_SUBCLASS;
    tool.toolId = 0;
    tool.text = Utf8FromUtf16(m_state.toolTipText);
    tool.rect.left = m_control->posToX(m_lineRect.left, m_lineRect.right, m_state.startPos);
    tool.rect.right = m_control->posToX(m_lineRect.left, m_lineRect.right, m_state.endPos);
    tool.rect.top = m_lineRect.top + 1;
    tool.rect.bottom = m_lineRect.bottom - 1;
    site->addTool(m_toolTip, tool);
    site->setMaxTipWidth(m_toolTip, m_state.toolTipMaxWidth >= 1 ? m_state.toolTipMaxWidth : kDefaultMaxTipWidth);
}

HRESULT Selection::get_ToolTipText(BSTR* pVal)
{
    return onUiThread([&] { return copyString(m_state.toolTipText, pVal); });
}

HRESULT Selection::put_ToolTipText(BSTR newVal)
{
    return onUiThread([&] {
        const HRESULT hr = storeString(m_state.toolTipText, newVal);
        if (FAILED(hr))
            return hr;
        rebuildToolTip();
        return S_OK;
    });
}

HRESULT Selection::get_ToolTipStyle(ToolTipStyle* pVal)
{
    return onUiThread([&] { return readValue(m_state.toolTipStyle, pVal); });
}

HRESULT Selection::put_ToolTipStyle(ToolTipStyle newVal)
{
    return onUiThread([&] {
        m_state.toolTipStyle = newVal;
        rebuildToolTip();
        return S_OK;
    });
}

HRESULT Selection::get_ToolTipMaxWidth(LONG* pVal)
{
    return onUiThread([&] { return readValue(m_state.toolTipMaxWidth, pVal); });
}

HRESULT Selection::put_ToolTipMaxWidth(LONG newVal)
{
    return onUiThread([&] {
        m_state.toolTipMaxWidth = newVal > 0 ? newVal : 0;
        if (m_toolTip && m_control) {
            if (WindowSite* site = m_control->site())
                site->setMaxTipWidth(m_toolTip, m_state.toolTipMaxWidth >= 1 ? m_state.toolTipMaxWidth : kDefaultMaxTipWidth);
        }
        return S_OK;
    });
}

}  // namespace nuv::model
