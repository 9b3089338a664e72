// A window site without a window: for tests and the command-line host.  It
// reports a settable size, activity and mouse position, keeps a copy of the
// last presented frame, records what the control asks of a window (invalidate,
// capture, cursors, tooltip windows, message boxes), and queues work posted to
// the UI thread until the owner pumps it.
//
// Every member may be called from any thread; the UI thread is the one that
// constructed the site.
#pragma once

#include <nuv/WindowSite.h>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nuv {

class HeadlessSite : public WindowSite {
public:
    struct ToolTipWindow {
        ToolTipWindowStyle windowStyle;
        std::map<UINT, ToolInfo> tools;  // by tool id
        int maxTipWidth = -1;            // -1 until set
    };
    struct MessageBoxCall {
        std::string text;
        std::string caption;
        UINT flags = 0;
    };
    // A copy of one presented frame; stride is width * 4.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    };

    explicit HeadlessSite(SIZE clientSize = {400, 200}, bool inPlaceActive = true);

    // ---- what the tests set ----
    void setClientSize(SIZE size);
    void setPositionRect(const RECT& rect);
    void setInPlaceActive(bool active);
    void setCursorPosition(POINT point);
    // The button messageBox answers (IDOK, 1, by default).
    void setMessageBoxResult(int result);

    // ---- what the tests read ----
    int presentCount() const;
    // The changed rectangles of the latest presents, oldest first (the last
    // kRecordedRects of them).
    std::vector<RECT> presentedRects() const;
    // The sizes the control asked for (requestClientSize); the site adopts each.
    std::vector<SIZE> requestedSizes() const;
    // Writes the last frame presented as a PNG file; false without one or on failure.
    bool writeLastFramePng(const std::string& path) const;
    int invalidateCount() const;
    std::optional<Frame> lastFrame() const;
    int cursorId() const;
    std::map<ToolTipWindowId, ToolTipWindow> toolTipWindows() const;
    std::vector<MessageBoxCall> messageBoxes() const;
    size_t pendingWork() const;
    // Runs the work posted so far, and work that it posts, on the calling
    // thread; returns how many items ran.
    size_t pumpPostedWork();

    // ---- WindowSite ----
    SIZE clientSize() const override;
    RECT positionRect() const override;
    bool isInPlaceActive() const override;
    POINT cursorPosition() const override;
    void present(const FrameView& frame) override;
    void presentRect(const FrameView& frame, const RECT& changed) override;
    void requestClientSize(SIZE size) override;
    void invalidate() override;
    void setCapture(bool captured) override;
    bool hasCapture() const override;
    void setCursor(int resourceId) override;
    ToolTipWindowId createToolTipWindow(const ToolTipWindowStyle& windowStyle) override;
    void destroyToolTipWindow(ToolTipWindowId window) override;
    void addTool(ToolTipWindowId window, const ToolInfo& tool) override;
    void removeTool(ToolTipWindowId window, UINT toolId) override;
    void setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect) override;
    void setToolText(ToolTipWindowId window, UINT toolId, const std::string& text) override;
    void setMaxTipWidth(ToolTipWindowId window, int width) override;
    int messageBox(const std::string& text, const std::string& caption, UINT flags) override;
    void postToUiThread(std::function<void()> work) override;
    bool isUiThread() const override;

private:
    // A copy of a field, taken under the lock that guards every field.
    template <class T>
    T readLocked(const T& field) const
    {
        std::lock_guard lock(m_mutex);
        return field;
    }

    mutable std::mutex m_mutex;
    const std::thread::id m_uiThread;
    SIZE m_clientSize;
    RECT m_positionRect;
    bool m_active;
    POINT m_cursorPosition{0, 0};
    int m_presentCount = 0;
    int m_invalidateCount = 0;
    std::optional<Frame> m_lastFrame;
    static constexpr size_t kRecordedRects = 256;
    std::deque<RECT> m_presentedRects;
    std::vector<SIZE> m_requestedSizes;
    bool m_capture = false;
    int m_cursorId = 0;
    ToolTipWindowId m_nextToolTipWindow = 1;
    std::map<ToolTipWindowId, ToolTipWindow> m_toolTipWindows;
    std::vector<MessageBoxCall> m_messageBoxes;
    int m_messageBoxResult = 1;
    std::deque<std::function<void()>> m_posted;
};

}  // namespace nuv
