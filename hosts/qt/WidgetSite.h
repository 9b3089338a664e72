// The control's window site on a QWidget.  Presented frames go into a
// picture of the client size, only their changed rectangles, and the widget
// is asked to repaint just those (update(rect)); paintEvent draws the
// picture.  The copy is of the changed pixels only, and it is what lets the
// widget paint later: the control may present its frozen picture or its
// drag feedback from buffers it frees before Qt paints.
//
// Posted work, message boxes and the tooltip windows are SiteBase's: work
// is drained by a queued invocation on the widget (so no worker ever waits
// for the window), a message box goes to the widget's hook, and when Qt
// asks for a tip (QEvent::ToolTip) toolAt asks the tooltip model.  UI
// thread only, except postToUiThread, messageBox, clientSize and
// isUiThread, which any thread may call.
#pragma once

#include <nuv/NuvAudioTimeLines.h>
#include <nuv/SiteBase.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

class QWidget;

namespace nuv::qt {

class WidgetSite final : public SiteBase {
public:
    struct Hooks {
        // The control wants a WM_PAINT (coalesced by the caller).
        std::function<void()> repaint;
        // A message box, on the UI thread after the call that asked returned.
        std::function<void(const std::string& text, const std::string& caption, UINT flags)> message;
    };
    WidgetSite(QWidget& widget, Hooks hooks);

    // ---- what the widget calls ----
    // The picture presented so far (null before the first frame).
    const QImage& picture() const { return m_picture; }
    void resized(SIZE size);
    // The text and rectangle of the tool under a point (Qt has waited its
    // own delay before asking).
    struct Tip {
        QString text;
        QRect rect;
        int maxWidth = 0;
    };
    std::optional<Tip> toolAt(POINT point);
    int presentCount() const { return m_presentCount; }

    // ---- WindowSite ----
    SIZE clientSize() const override;
    RECT positionRect() const override;
    bool isInPlaceActive() const override { return true; }
    POINT cursorPosition() const override;
    void present(const FrameView& frame) override;
    void presentRect(const FrameView& frame, const RECT& changed) override;
    void requestClientSize(SIZE size) override;
    void invalidate() override;
    void setCapture(bool captured) override { m_capture = captured; }
    bool hasCapture() const override { return m_capture; }
    void setCursor(int resourceId) override;

protected:
    void wakeUiThread() override;
    void showMessage(const std::string& text, const std::string& caption, UINT flags) override;

private:
    QWidget& m_widget;
    const Hooks m_hooks;
    QImage m_picture;
    int m_presentCount = 0;
    bool m_capture = false;
    int m_cursor = -1;
    mutable std::mutex m_sizeMutex;  // guards m_clientSize (read from any thread)
    SIZE m_clientSize{};
};

}  // namespace nuv::qt
