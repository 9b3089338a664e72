// The control's window on an SDL2 window.  Each presented frame's changed
// rectangle goes into a streaming texture of the client size, which is
// copied to the window 1:1 with the tip (if one shows) over it.  The site
// base keeps the tooltip windows as data, which this site draws, and queues
// posted work and message boxes; the wake-up is an SDL user event, so no
// worker ever waits for the window.
//
// Created, driven and destroyed on the UI thread (the one that initialised
// SDL's video); postToUiThread and messageBox may be called from any thread.
#pragma once

#include "SystemCursors.h"
#include "ToolTipPicture.h"

#include <nuv/NuvAudioTimeLines.h>
#include <nuv/SiteBase.h>

#include <SDL.h>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace nuv::sdlhost {

class SdlSite final : public SiteBase {
public:
    struct WindowOptions {
        std::string title;
        SIZE clientSize{800, 400};   // the control's; the window adds the status bar below it
        std::optional<POINT> position;
        bool messagesToStderr = false;
        int statusBarHeight = 0;     // rows below the control for the host's status line
    };

    // Null, with the reason in error, when SDL gives no window.  SDL's video
    // must be initialised.
    static std::unique_ptr<SdlSite> create(const WindowOptions& options, std::string& error);
    ~SdlSite() override;
    SdlSite(const SdlSite&) = delete;
    SdlSite& operator=(const SdlSite&) = delete;

    // ---- what the host's event loop calls ----
    SDL_Window* window() const { return m_window; }
    // The SDL event type that wakes the loop for posted work.
    Uint32 wakeEventType() const { return m_wakeEvent; }
    // (runPostedWork, from the site base, runs the work the wake-up announced.)
    // True once after invalidate(): the control wants a WM_PAINT.
    bool takePaintRequest() { return m_paintRequested.exchange(false); }
    // The control's size changed.
    void clientSizeChanged(SIZE size);
    // The window's size changed (SDL_WINDOWEVENT_SIZE_CHANGED): the control
    // takes it less the status bar.
    void windowResized(SIZE windowSize);
    int statusBarHeight() const { return m_statusBarHeight; }
    // The picture of the status line (as wide as the window, statusBarHeight
    // high), shown below the control; an empty picture clears it.
    void setStatusBar(const TipPicture& picture);
    // A panel of the host's (the key help, a message) centred over the
    // control until cleared with an empty picture.
    void setOverlay(const TipPicture& picture);
    // Hides the tip now showing (the view changed under it) until the mouse
    // reaches another tool.
    void dismissToolTip(uint32_t nowMs);
    // Where the control's message boxes go instead of a dialog (on the UI
    // thread); none: a dialog, or standard error.
    void setMessageHandler(std::function<void(const std::string& text, const std::string& caption)> handler)
    {
        m_messageHandler = std::move(handler);
    }
    // Copies the texture to the window again (after an expose).
    void redraw();
    // The renderer lost its textures: the next frame goes into new ones.
    void renderingReset();
    // The mouse moved, was pressed or left; updates the tip at this time.
    void mouseMoved(POINT point, uint32_t nowMs);
    void mousePressed(uint32_t nowMs);
    void mouseLeft(uint32_t nowMs);
    // Shows or hides the tip as time passes; returns how long the loop may
    // wait before calling again (a tip due to show), or none.
    std::optional<uint32_t> updateToolTip(uint32_t nowMs);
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
    void setCapture(bool captured) override;
    bool hasCapture() const override { return m_capture; }
    void setCursor(int resourceId) override;
private:
    SdlSite(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer, Uint32 wakeEvent);
    bool ensureTexture(int width, int height);
    // A static texture of the picture (premultiplied blending), or null.
    SDL_Texture* textureOf(const TipPicture& picture);
    void showTip(const std::optional<VisibleTip>& tip);
    // ---- SiteBase ----
    // Pushes the wake event into SDL's queue.
    void wakeUiThread() override;
    // To the message handler, or a dialog, or standard error.
    void showMessage(const std::string& text, const std::string& caption, UINT flags) override;

    const bool m_messagesToStderr;
    SDL_Window* m_window;
    SDL_Renderer* m_renderer;
    const Uint32 m_wakeEvent;
    SDL_Texture* m_frameTexture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    bool m_hasFrame = false;
    int m_presentCount = 0;

    mutable std::mutex m_sizeMutex;  // guards m_clientSize (read from any thread)
    SIZE m_clientSize;

    std::atomic<bool> m_paintRequested{false};
    bool m_capture = false;
    SystemCursors m_cursors;

    std::optional<VisibleTip> m_shownTip;
    SDL_Texture* m_tipTexture = nullptr;
    SDL_Rect m_tipRect{};

    const int m_statusBarHeight;
    SDL_Texture* m_statusTexture = nullptr;
    int m_statusWidth = 0;
    SDL_Texture* m_overlayTexture = nullptr;
    SIZE m_overlaySize{};
    std::function<void(const std::string&, const std::string&)> m_messageHandler;
};

}  // namespace nuv::sdlhost
