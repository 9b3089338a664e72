#include "WidgetSite.h"

#include "QtInput.h"

#include <QCursor>
#include <QMetaObject>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace nuv::qt {
namespace {

constexpr int IDOK = 1;

QRect qRectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

WidgetSite::WidgetSite(QWidget& widget, Hooks hooks) : m_widget(widget), m_hooks(std::move(hooks))
{
    resized({widget.width(), widget.height()});
}

// ---- size and position ----

void WidgetSite::resized(SIZE size)
{
    std::lock_guard lock(m_sizeMutex);
    m_clientSize = size;
}

SIZE WidgetSite::clientSize() const
{
    std::lock_guard lock(m_sizeMutex);
    return m_clientSize;
}

RECT WidgetSite::positionRect() const
{
    const SIZE size = clientSize();
    return {0, 0, size.cx, size.cy};
}

POINT WidgetSite::cursorPosition() const
{
    const QPoint at = m_widget.mapFromGlobal(QCursor::pos());
    return {at.x(), at.y()};
}

void WidgetSite::requestClientSize(SIZE size)
{
    if (size.cx != m_widget.width() || size.cy != m_widget.height())
        m_widget.resize(size.cx, size.cy);
    resized(size);
}

// ---- frames ----

void WidgetSite::present(const FrameView& frame) { presentRect(frame, {0, 0, frame.width, frame.height}); }

void WidgetSite::presentRect(const FrameView& frame, const RECT& changed)
{
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width * 4)
        return;
    // The control's pixels as an image, without a copy: cairo's ARGB32 is
    // Qt's premultiplied ARGB32 word for word.
    const QImage view(reinterpret_cast<const uchar*>(frame.pixels), frame.width, frame.height, frame.stride,
                      QImage::Format_ARGB32_Premultiplied);
    QRect area = qRectOf(changed).intersected(view.rect());
    if (m_picture.size() != view.size()) {
        m_picture = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
        area = view.rect();  // a new picture holds nothing yet
    }
    if (!area.isEmpty()) {
        QPainter painter(&m_picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(area.topLeft(), view, area);
    }
    ++m_presentCount;
    m_widget.update(area);
}

void WidgetSite::invalidate()
{
    if (m_hooks.repaint)
        m_hooks.repaint();
}

// ---- cursors ----

void WidgetSite::setCursor(int resourceId)
{
    if (resourceId == m_cursor)
        return;
    m_cursor = resourceId;
    m_widget.setCursor(QCursor(cursorShapeFor(resourceId)));
}

// ---- tooltips ----

ToolTipWindowId WidgetSite::createToolTipWindow(const ToolTipWindowStyle&)
{
    const ToolTipWindowId id = m_nextToolWindow++;
    m_toolWindows[id] = {};
    return id;
}

void WidgetSite::destroyToolTipWindow(ToolTipWindowId window) { m_toolWindows.erase(window); }

void WidgetSite::addTool(ToolTipWindowId window, const ToolInfo& tool)
{
    if (auto it = m_toolWindows.find(window); it != m_toolWindows.end())
        it->second.tools[tool.toolId] = tool;
}

void WidgetSite::removeTool(ToolTipWindowId window, UINT toolId)
{
    if (auto it = m_toolWindows.find(window); it != m_toolWindows.end())
        it->second.tools.erase(toolId);
}

void WidgetSite::setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect)
{
    if (auto it = m_toolWindows.find(window); it != m_toolWindows.end())
        if (auto tool = it->second.tools.find(toolId); tool != it->second.tools.end())
            tool->second.rect = rect;
}

void WidgetSite::setToolText(ToolTipWindowId window, UINT toolId, const std::string& text)
{
    if (auto it = m_toolWindows.find(window); it != m_toolWindows.end())
        if (auto tool = it->second.tools.find(toolId); tool != it->second.tools.end())
            tool->second.text = text;
}

void WidgetSite::setMaxTipWidth(ToolTipWindowId window, int width)
{
    if (auto it = m_toolWindows.find(window); it != m_toolWindows.end())
        it->second.maxTipWidth = width;
}

std::optional<WidgetSite::Tip> WidgetSite::toolAt(POINT point) const
{
    const SIZE client = clientSize();
    // The most recent window is on top.
    for (auto window = m_toolWindows.rbegin(); window != m_toolWindows.rend(); ++window)
        for (const auto& [id, tool] : window->second.tools) {
            // A tool of the whole window (TTF_IDISHWND) covers the client area.
            const QRect rect = (tool.flags & TTF_IDISHWND) ? QRect(0, 0, client.cx, client.cy) : qRectOf(tool.rect);
            if (!tool.text.empty() && rect.contains(point.x, point.y))
                return Tip{QString::fromStdString(tool.text), rect, std::max(window->second.maxTipWidth, 0)};
        }
    return std::nullopt;
}

// ---- message boxes and posted work ----

int WidgetSite::messageBox(const std::string& text, const std::string& caption, UINT flags)
{
    // Shown from the event loop, after the call that asked has returned: a
    // worker is never held up, and the control is not re-entered from inside
    // its own operation while the box runs its loop.
    postToUiThread([this, text, caption, flags] {
        if (m_hooks.message)
            m_hooks.message(text, caption, flags);
    });
    return IDOK;
}

void WidgetSite::postToUiThread(std::function<void()> work)
{
    m_posted.add(std::move(work));
    // One drain per item posted; a drain that finds the queue empty does nothing.
    QMetaObject::invokeMethod(&m_widget, [this] { m_posted.runAll(); }, Qt::QueuedConnection);
}

bool WidgetSite::isUiThread() const { return QThread::currentThread() == m_widget.thread(); }

}  // namespace nuv::qt
