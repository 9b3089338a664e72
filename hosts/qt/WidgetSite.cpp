#include "WidgetSite.h"

#include "QtInput.h"

#include <QCursor>
#include <QDateTime>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace nuv::qt {
namespace {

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

std::optional<WidgetSite::Tip> WidgetSite::toolAt(POINT point)
{
    // The model times tips itself; Qt has already waited, so the question
    // is what shows once the mouse has rested here for the model's delay.
    const auto now = static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch());
    toolTips().mouseAt(point, clientSize(), now);
    const std::optional<VisibleTip> tip = toolTips().visibleTip(now + ToolTipModel::kInitialDelayMs);
    if (!tip || tip->text.empty())
        return std::nullopt;
    return Tip{QString::fromStdString(tip->text), qRectOf(tip->toolRect), std::max(tip->maxWidth, 0)};
}

// ---- message boxes and posted work ----

void WidgetSite::showMessage(const std::string& text, const std::string& caption, UINT flags)
{
    if (m_hooks.message)
        m_hooks.message(text, caption, flags);
}

void WidgetSite::wakeUiThread()
{
    // One drain per item posted; a drain that finds the queue empty does nothing.
    QMetaObject::invokeMethod(&m_widget, [this] { runPostedWork(); }, Qt::QueuedConnection);
}

}  // namespace nuv::qt
