// The control's window site on a QWidget.  Presented frames go into a
// picture of the client size, only their changed rectangles, and the widget
// is asked to repaint just those (update(rect)); paintEvent draws the
// picture.  The copy is of the changed pixels only, and it is what lets the
// widget paint later: the control may present its frozen picture or its
// drag feedback from buffers it frees before Qt paints.
//
// Tooltip windows are kept as tool rectangles with their texts; Qt asks for
// a tip (QEvent::ToolTip) and toolAt answers.  Message boxes and posted work
// reach the widget's thread through queued invocations, so no worker ever
// waits for the window.  UI thread only, except postToUiThread, messageBox,
// clientSize and isUiThread, which any thread may call.
#pragma once

#include "PostedWork.h"

#include <nuv/NuvAudioTimeLines.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <optional>

class QWidget;

namespace nuv::qt {

class WidgetSite final : public WindowSite {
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
    // The text and rectangle of the tool under a point, topmost window first.
    struct Tip {
        QString text;
        QRect rect;
        int maxWidth = 0;
    };
    std::optional<Tip> toolAt(POINT point) const;
    // Runs what was posted so far (the widget calls it on its way out).
    size_t runPostedWork() { return m_posted.runAll(); }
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
    ToolTipWindowId createToolTipWindow(const ToolTipWindowStyle& windowStyle) override;
    void destroyToolTipWindow(ToolTipWindowId window) override;
    void addTool(ToolTipWindowId window, const ToolInfo& tool) override;
    void removeTool(ToolTipWindowId window, UINT toolId) override;
    void setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect) override;
    void setToolText(ToolTipWindowId window, UINT toolId, const std::string& text) override;
    void setMaxTipWidth(ToolTipWindowId window, int width) override;
    // Shown later on the UI thread; the caller gets IDOK at once.
    int messageBox(const std::string& text, const std::string& caption, UINT flags) override;
    void postToUiThread(std::function<void()> work) override;
    bool isUiThread() const override;

private:
    struct ToolWindow {
        int maxTipWidth = -1;
        std::map<UINT, ToolInfo> tools;
    };

    QWidget& m_widget;
    const Hooks m_hooks;
    QImage m_picture;
    int m_presentCount = 0;
    bool m_capture = false;
    int m_cursor = -1;
    mutable std::mutex m_sizeMutex;  // guards m_clientSize (read from any thread)
    SIZE m_clientSize{};
    std::map<ToolTipWindowId, ToolWindow> m_toolWindows;
    ToolTipWindowId m_nextToolWindow = 1;
    hosts::PostedWork m_posted;
};

}  // namespace nuv::qt
