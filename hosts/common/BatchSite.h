// The window site of the command-line host: a window that is never shown.
// It has a fixed client size and keeps a copy of the last frame the control
// presented (for writing images); work posted to the UI thread waits until
// the tool runs it (runPostedWork; there is no loop to wake).  The mouse is
// outside the window, tooltips are kept by the site base and never shown,
// message boxes go to stderr at once and are kept for the tool to read.
#pragma once

#include <nuv/NuvAudioTimeLines.h>
#include <nuv/SiteBase.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace nuv::hosts {

class BatchSite final : public SiteBase {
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
    // Any thread: recorded at once (a tool has no loop that would show it
    // later), answered kMessageBoxOk.
    int messageBox(const std::string& text, const std::string& caption, UINT flags) override;

private:
    void wakeUiThread() override {}

    const SIZE m_clientSize;
    Frame m_lastFrame;
    int m_presentCount = 0;
    bool m_capture = false;
    mutable std::mutex m_messagesMutex;  // guards m_messages only
    std::vector<Message> m_messages;
};

}  // namespace nuv::hosts
