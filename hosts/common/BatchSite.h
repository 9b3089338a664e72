// The window site of the command-line host: a window that is never shown.
// It has a fixed client size and keeps a copy of the last frame the control
// presented (for writing images); work posted to the UI thread waits until
// the tool runs it.  The mouse is outside the window, tooltip windows are
// numbered and otherwise ignored, message boxes go to stderr and are kept
// for the tool to read.
#pragma once

#include "PostedWork.h"
#include <nuv/NuvAudioTimeLines.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nuv::hosts {

class BatchSite final : public WindowSite {
public:
    // A copy of one presented frame: ARGB32, premultiplied, width pixels a row.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
    };

    explicit BatchSite(SIZE clientSize);

    // Empty (0 × 0) until the control presents a frame.
    const Frame& lastFrame() const { return m_lastFrame; }
    int presentCount() const { return m_presentCount; }
    // Runs the work posted so far, and whatever that work posts, on the
    // calling thread (the UI thread); returns how many items ran.
    size_t runPostedWork();
    // A message box the control showed: its caption and text.
    struct Message {
        std::string caption;
        std::string text;
    };
    // Every message box shown so far, oldest first.
    std::vector<Message> messages() const;

    SIZE clientSize() const override { return m_clientSize; }
    RECT positionRect() const override { return {0, 0, m_clientSize.cx, m_clientSize.cy}; }
    bool isInPlaceActive() const override { return true; }
    POINT cursorPosition() const override { return {-1, -1}; }
    void present(const FrameView& frame) override;
    void invalidate() override {}
    void setCapture(bool captured) override { m_capture = captured; }
    bool hasCapture() const override { return m_capture; }
    void setCursor(int) override {}
    ToolTipWindowId createToolTipWindow(const ToolTipWindowStyle&) override { return m_nextToolTipWindow++; }
    void destroyToolTipWindow(ToolTipWindowId) override {}
    void addTool(ToolTipWindowId, const ToolInfo&) override {}
    void removeTool(ToolTipWindowId, UINT) override {}
    void setToolRect(ToolTipWindowId, UINT, const RECT&) override {}
    void setToolText(ToolTipWindowId, UINT, const std::string&) override {}
    void setMaxTipWidth(ToolTipWindowId, int) override {}
    int messageBox(const std::string& text, const std::string& caption, UINT flags) override;
    // May be called from any thread.
    void postToUiThread(std::function<void()> work) override;
    bool isUiThread() const override { return std::this_thread::get_id() == m_uiThread; }

private:
    const std::thread::id m_uiThread;
    const SIZE m_clientSize;
    Frame m_lastFrame;
    int m_presentCount = 0;
    bool m_capture = false;
    ToolTipWindowId m_nextToolTipWindow = 1;
    PostedWork m_posted;
    mutable std::mutex m_messagesMutex;  // guards m_messages only
    std::vector<Message> m_messages;
};

}  // namespace nuv::hosts
