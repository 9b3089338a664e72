#include <nuv/qt/TimeLinesWidget.h>

#include "ClipPlacement.h"
#include "ClipWalk.h"
#include "QtInput.h"
#include "ViewGestures.h"
#include "WidgetEventSink.h"
#include "WidgetSite.h"
#include "WindowMessageCodes.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <optional>

namespace nuv::qt {
namespace {

constexpr int kWheelNotch = 120;  // Qt's angle delta of one notch (eighths of a degree)

POINT pointOf(const QPointF& at)
{
    return {static_cast<LONG>(std::floor(at.x())), static_cast<LONG>(std::floor(at.y()))};
}

// The first local file among dropped URLs, empty when there is none.
QString firstLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

QMessageBox::Icon iconOf(UINT flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONWARNING: return QMessageBox::Warning;
    default: return QMessageBox::Information;
    }
}

}  // namespace

class TimeLinesWidget::Impl {
public:
    explicit Impl(TimeLinesWidget& widget);
    ~Impl();

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT result = 0;
        if (inPlace)
            inPlace->OnWindowMessage(message, wParam, lParam, &result);
        return result;
    }
    void sendMouse(UINT message, const QMouseEvent& event)
    {
        const POINT at = pointOf(event.position());
        send(message, mouseKeyFlagsOf(event.buttons(), event.modifiers()), hosts::pointParam(at.x, at.y));
    }
    // Invalidations coalesce into one WM_PAINT from the event loop.
    void requestPaint();
    void showMessage(const std::string& text, const std::string& caption, UINT flags);

    // A file dragged over the widget: its clip, made when the drag entered,
    // is dragged by the control's external drag until it is dropped (or
    // taken away again when the drag leaves).
    struct FileDrag {
        QString file;
        demo::PlacedClip placed;
        POINT enteredAt{};
    };
    bool beginFileDrag(const QString& file, POINT at);
    // The external drag's release at a point.
    void endFileDrag(POINT at);
    void cancelFileDrag();
    // Drops the dragged clip where the control puts it and opens its
    // source; false (and no clip) when the file is not a sound.
    bool dropFile(POINT at, LONG& lineIndex, LONG& clipIndex);

    TimeLinesWidget& widget;
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;
    WidgetSite site;
    WidgetEventSink events;
    bool paintPending = false;
    bool wheelNavigation = true;
    int wheelRemainder = 0;  // angle delta short of a notch (touchpads)
    std::optional<FileDrag> fileDrag;
};

TimeLinesWidget::Impl::Impl(TimeLinesWidget& owner)
    : widget(owner),
      site(owner, WidgetSite::Hooks{[this] { requestPaint(); },
                                    [this](const std::string& text, const std::string& caption, UINT flags) {
                                        showMessage(text, caption, flags);
                                    }}),
      events(owner)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                control.putVoid())) ||
        FAILED(control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid()))) {
        std::fprintf(stderr, "nuv::qt::TimeLinesWidget: the timeline control cannot be created\n");
        control = nullptr;
        inPlace = nullptr;
        return;
    }
    if (FAILED(events.connect(control.get())))
        std::fprintf(stderr, "nuv::qt::TimeLinesWidget: the control's events cannot be connected; no signal will fire\n");
    inPlace->SetSite(&site);
}

TimeLinesWidget::Impl::~Impl()
{
    events.disconnect();
    if (inPlace)
        inPlace->SetSite(nullptr);
    site.runPostedWork();  // what the control posted on its way out
    inPlace = nullptr;
    control = nullptr;
    CoUninitialize();
}

void TimeLinesWidget::Impl::requestPaint()
{
    if (paintPending)
        return;
    paintPending = true;
    QMetaObject::invokeMethod(
        &widget,
        [this] {
            paintPending = false;
            send(WM_PAINT);
        },
        Qt::QueuedConnection);
}

void TimeLinesWidget::Impl::showMessage(const std::string& text, const std::string& caption, UINT flags)
{
    const QString message = QString::fromStdString(text);
    const QString title = QString::fromStdString(caption);
    if (widget.isSignalConnected(QMetaMethod::fromSignal(&TimeLinesWidget::messageRequested))) {
        emit widget.messageRequested(message, title, flags);
        return;
    }
    // Window-modal without a loop of its own: nothing waits for the user.
    auto* box = new QMessageBox(iconOf(flags), title, message, QMessageBox::Ok, &widget);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool TimeLinesWidget::Impl::beginFileDrag(const QString& file, POINT at)
{
    // The clip is placed now and opens its source where it is dropped: a
    // drag that leaves again starts no import.
    demo::PlacedClip placed = demo::addClipNamedAfter(*control, file.toStdString(), demo::lineAtY(*control, at.y),
                                                      demo::positionAtX(*control, at.x, site.clientSize().cx));
    LONG lineIndex = -1, clipIndex = -1;
    if (!placed.clip || FAILED(placed.line->get_Index(&lineIndex)) || FAILED(placed.clip->get_Index(&clipIndex))) {
        demo::removePlacedClip(*control, placed);
        return false;
    }
    send(WM_PAINT);  // the new clip laid out, so the drag knows where it lies
    // The control drags the selected line's active selection.
    control->put_SelectedIndex(lineIndex);
    placed.line->put_ActivedSelection(clipIndex);
    control->MouseDownOut(SHORT(at.x), SHORT(at.y), 1);
    control->BeginMoveOut();
    control->MouseMoveOut(at.x, at.y);  // the first feedback: the ghost follows from here
    fileDrag = FileDrag{file, std::move(placed), at};
    return true;
}

void TimeLinesWidget::Impl::endFileDrag(POINT at)
{
    control->MouseMoveOut(at.x, at.y);
    ComPtr<IATimeLine> moveLine;
    control->MouseUpOut(SHORT(at.x), SHORT(at.y), moveLine.put());
}

void TimeLinesWidget::Impl::cancelFileDrag()
{
    if (!fileDrag)
        return;
    // Back to where it entered: a drag of less than two pixels drops nothing.
    endFileDrag(fileDrag->enteredAt);
    demo::removePlacedClip(*control, fileDrag->placed);
    fileDrag.reset();
    send(WM_PAINT);
}

bool TimeLinesWidget::Impl::dropFile(POINT at, LONG& lineIndex, LONG& clipIndex)
{
    FileDrag drag = std::move(*fileDrag);
    fileDrag.reset();
    endFileDrag(at);
    const ComPtr<IATimeLine> madeLine = drag.placed.newLine ? drag.placed.line : ComPtr<IATimeLine>();
    // The clip's line now: where the control dropped it.
    hosts::forEachClip(*control, [&](LONG i, IATimeLine& line, LONG c, IASelection& clip) {
        if (&clip != drag.placed.clip.get())
            return true;
        lineIndex = i;
        clipIndex = c;
        drag.placed.line = ComPtr<IATimeLine>(&line);
        return false;
    });
    // Dropped onto another line: the line made for it on the way goes.
    if (madeLine && clipIndex >= 0 && madeLine.get() != drag.placed.line.get()) {
        drag.placed.newLine = false;
        LONG clips = 0, made = -1;
        if (SUCCEEDED(madeLine->get_SelectionCount(&clips)) && clips == 0 && SUCCEEDED(madeLine->get_Index(&made)) &&
            made >= 0)
            control->Delete(made);
        drag.placed.line->get_Index(&lineIndex);
    }
    const bool opened = clipIndex >= 0 && demo::openClipSource(*control, drag.placed, drag.file.toStdString());
    if (!opened && clipIndex < 0)
        demo::removePlacedClip(*control, drag.placed);
    send(WM_PAINT);
    return opened;
}

// ---- the widget ----

TimeLinesWidget::TimeLinesWidget(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);  // hover cursors and tooltips need the moves without a button
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is the control's
    m_impl = std::make_unique<Impl>(*this);
    m_impl->send(WM_SIZE, hosts::SIZE_RESTORED, hosts::sizeParam(width(), height()));
}

TimeLinesWidget::~TimeLinesWidget() = default;

IATimeLines* TimeLinesWidget::control() const { return m_impl->control.get(); }

bool TimeLinesWidget::loadProject(const QString& path)
{
    if (!m_impl->control)
        return false;
    const Bstr name(path.toStdString());
    const bool loaded = m_impl->control->Load(0, name.get()) == S_OK;
    m_impl->send(WM_PAINT);
    return loaded;
}

void TimeLinesWidget::setWheelNavigation(bool on) { m_impl->wheelNavigation = on; }
bool TimeLinesWidget::wheelNavigation() const { return m_impl->wheelNavigation; }

QSize TimeLinesWidget::sizeHint() const { return {800, 400}; }
QSize TimeLinesWidget::minimumSizeHint() const { return {100, 20}; }  // the control's own minimum

bool TimeLinesWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto tip = m_impl->site.toolAt({help->pos().x(), help->pos().y()})) {
            QString text = tip->text.toHtmlEscaped();
            if (tip->maxWidth > 0)
                text = QStringLiteral("<p style='white-space:pre-wrap; max-width:%1px'>%2</p>")
                           .arg(tip->maxWidth)
                           .arg(text);
            QToolTip::showText(help->globalPos(), text, this, tip->rect);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    if (event->type() == QEvent::UngrabMouse && m_impl->site.hasCapture())
        m_impl->send(WM_CAPTURECHANGED);
    return QWidget::event(event);
}

void TimeLinesWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage& picture = m_impl->site.picture();
    for (const QRect& rect : event->region()) {
        const QRect shown = rect.intersected(picture.rect());
        if (!shown.isEmpty())
            painter.drawImage(shown.topLeft(), picture, shown);
        // Beyond the last frame (a size not yet drawn): the window's colour.
        const QRegion rest = QRegion(rect).subtracted(shown);
        for (const QRect& empty : rest)
            painter.fillRect(empty, palette().window());
    }
}

void TimeLinesWidget::resizeEvent(QResizeEvent* event)
{
    m_impl->site.resized({width(), height()});
    m_impl->send(WM_SIZE, hosts::SIZE_RESTORED, hosts::sizeParam(width(), height()));
    m_impl->send(WM_PAINT);  // a frame of the new size before Qt paints
    QWidget::resizeEvent(event);
}

void TimeLinesWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return QWidget::mousePressEvent(event);
    QToolTip::hideText();
    const auto button = event->button() == Qt::LeftButton ? hosts::MouseButton::Left : hosts::MouseButton::Right;
    m_impl->sendMouse(hosts::buttonMessage(button, true, false), *event);
}

void TimeLinesWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports the second press of a double click as this event, in place
    // of a press, as the control expects it.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return QWidget::mouseDoubleClickEvent(event);
    const auto button = event->button() == Qt::LeftButton ? hosts::MouseButton::Left : hosts::MouseButton::Right;
    m_impl->sendMouse(hosts::buttonMessage(button, true, true), *event);
}

void TimeLinesWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return QWidget::mouseReleaseEvent(event);
    const auto button = event->button() == Qt::LeftButton ? hosts::MouseButton::Left : hosts::MouseButton::Right;
    m_impl->sendMouse(hosts::buttonMessage(button, false, false), *event);
}

void TimeLinesWidget::mouseMoveEvent(QMouseEvent* event) { m_impl->sendMouse(WM_MOUSEMOVE, *event); }

void TimeLinesWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_impl->wheelNavigation || !m_impl->control)
        return QWidget::wheelEvent(event);
    // Away from the user (positive y) is earlier, like the SDL demo; a
    // sideways wheel moves the way it points.
    const QPoint delta = event->angleDelta();
    m_impl->wheelRemainder += delta.y() != 0 ? -delta.y() : delta.x();
    const int notches = m_impl->wheelRemainder / kWheelNotch;
    m_impl->wheelRemainder -= notches * kWheelNotch;
    const POINT at = pointOf(event->position());
    demo::wheelView(*m_impl->control, notches, event->modifiers() & Qt::ControlModifier, at.x, width());
    event->accept();
}

void TimeLinesWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = virtualKeyOf(event->key());
    if (key == 0)
        return QWidget::keyPressEvent(event);
    m_impl->send(WM_KEYDOWN, static_cast<WPARAM>(key), hosts::keyData(false, event->isAutoRepeat()));
}

void TimeLinesWidget::keyReleaseEvent(QKeyEvent* event)
{
    const int key = virtualKeyOf(event->key());
    // Qt pairs every auto-repeated press with a release; the platform repeats presses only.
    if (key == 0 || event->isAutoRepeat())
        return QWidget::keyReleaseEvent(event);
    m_impl->send(WM_KEYUP, static_cast<WPARAM>(key), hosts::keyData(true, false));
}

void TimeLinesWidget::focusInEvent(QFocusEvent* event)
{
    m_impl->send(WM_SETFOCUS);
    QWidget::focusInEvent(event);
}

void TimeLinesWidget::focusOutEvent(QFocusEvent* event)
{
    m_impl->send(WM_KILLFOCUS);
    QWidget::focusOutEvent(event);
}

void TimeLinesWidget::leaveEvent(QEvent* event)
{
    m_impl->send(WM_MOUSELEAVE);
    QWidget::leaveEvent(event);
}

void TimeLinesWidget::changeEvent(QEvent* event)
{
    // Another window took over while the control held the mouse: its drag ends.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_impl->site.hasCapture())
        m_impl->send(WM_CAPTURECHANGED);
    QWidget::changeEvent(event);
}

void TimeLinesWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const QString file = firstLocalFile(event->mimeData());
    if (file.isEmpty() || !QFileInfo(file).isFile() || !m_impl->control || m_impl->fileDrag)
        return event->ignore();
    if (!m_impl->beginFileDrag(file, pointOf(event->position())))
        return event->ignore();
    event->acceptProposedAction();
}

void TimeLinesWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_impl->fileDrag)
        return event->ignore();
    const POINT at = pointOf(event->position());
    m_impl->control->MouseMoveOut(at.x, at.y);
    event->acceptProposedAction();
}

void TimeLinesWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_impl->cancelFileDrag();
    QWidget::dragLeaveEvent(event);
}

void TimeLinesWidget::dropEvent(QDropEvent* event)
{
    if (!m_impl->fileDrag)
        return event->ignore();
    const QString file = m_impl->fileDrag->file;
    LONG lineIndex = -1, clipIndex = -1;
    if (!m_impl->dropFile(pointOf(event->position()), lineIndex, clipIndex)) {
        event->ignore();
        m_impl->showMessage("'" + file.toStdString() + "' cannot be opened as a sound", "", MB_ICONWARNING);
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(file, lineIndex, clipIndex);
}

}  // namespace nuv::qt
