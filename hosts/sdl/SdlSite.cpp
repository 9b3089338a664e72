/*
 * Shows the control's frames in an SDL window and stacks the host's status bar, overlay and
 * tooltip with them. Each layer has its own texture; a change replaces or updates that texture and
 * ends in redraw, which composes the whole window again. Mouse events and the caller's clock drive
 * the tooltip state, and updateToolTip draws only when the visible tip differs from the one on
 * screen. The client size is the window less the status bar and sits behind a mutex, while
 * invalidate leaves a flag and a wake event for the loop.
 */
#include "SdlSite.h"

#include "ToolTipPicture.h"

#include <algorithm>
#include <cstdio>

namespace nuv::sdlhost {
namespace {

// The mask keeps only the icon bits, so button flags don't disturb the match: MB_YESNO with
// MB_ICONWARNING is 0x34 and matches as 0x30.
Uint32 messageBoxKind(UINT flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

// Each step that fails undoes the earlier ones before returning null. On success the site takes
// ownership of the window and the renderer.
std::unique_ptr<SdlSite> SdlSite::create(const WindowOptions& options, std::string& error)
{
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == static_cast<Uint32>(-1)) {
        error = "no SDL user event is free";
        return nullptr;
    }
    const int x = options.position ? options.position->x : SDL_WINDOWPOS_UNDEFINED;
    const int y = options.position ? options.position->y : SDL_WINDOWPOS_UNDEFINED;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, options.clientSize.cx,
                                          options.clientSize.cy + std::max(options.statusBarHeight, 0),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 100, 20 + std::max(options.statusBarHeight, 0));  // the control's own minimum
    // Frames are copied 1:1; nothing may filter them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL reads the scale hint when a texture is created, so it is set before any texture exists.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::unique_ptr<SdlSite>(new SdlSite(options, window, renderer, wakeEvent));
}

SdlSite::SdlSite(const WindowOptions& options, SDL_Window* window, SDL_Renderer* renderer, Uint32 wakeEvent)
    : m_messagesToStderr(options.messagesToStderr),
      m_window(window),
      m_renderer(renderer),
      m_wakeEvent(wakeEvent),
      m_statusBarHeight(std::max(options.statusBarHeight, 0))
{
    int w = 0, h = 0;
    // Asks for the real size, since the window system need not grant the one requested.
    SDL_GetWindowSize(window, &w, &h);
    m_clientSize = {w, std::max(h - m_statusBarHeight, 1)};
}

// Textures belong to the renderer and the renderer to the window, so they are destroyed in that
// order; destroying the renderer first would free the textures under these pointers.
SdlSite::~SdlSite()
{
    if (m_capture)
        SDL_CaptureMouse(SDL_FALSE);
    if (m_tipTexture)
        SDL_DestroyTexture(m_tipTexture);
    if (m_statusTexture)
        SDL_DestroyTexture(m_statusTexture);
    if (m_overlayTexture)
        SDL_DestroyTexture(m_overlayTexture);
    if (m_frameTexture)
        SDL_DestroyTexture(m_frameTexture);
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
}

// ---- size and position ----

SIZE SdlSite::clientSize() const
{
    // Copies under the lock, so a reader on another thread never sees the width of one size with
    // the height of another.
    std::lock_guard lock(m_sizeMutex);
    return m_clientSize;
}

RECT SdlSite::positionRect() const
{
    const SIZE size = clientSize();
    return {0, 0, size.cx, size.cy};  // the control fills the window
}

void SdlSite::clientSizeChanged(SIZE size)
{
    std::lock_guard lock(m_sizeMutex);
    m_clientSize = size;
}

void SdlSite::windowResized(SIZE windowSize)
{
    // A window 424 high with a bar of 24 leaves 400. One shorter than its bar still leaves a
    // height of 1, never zero or less.
    clientSizeChanged({windowSize.cx, std::max<LONG>(windowSize.cy - m_statusBarHeight, 1)});
}

void SdlSite::requestClientSize(SIZE size)
{
    // A request for the current size stops here and doesn't touch the window.
    if (size.cx == clientSize().cx && size.cy == clientSize().cy)
        return;
    SDL_SetWindowSize(m_window, size.cx, size.cy + m_statusBarHeight);
    // Recorded at once, so clientSize is already right before SDL's resize event reaches the loop.
    clientSizeChanged(size);
}

POINT SdlSite::cursorPosition() const
{
    // The global position, so a mouse outside the window reads as outside.
    int mouseX = 0, mouseY = 0, windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&mouseX, &mouseY);
    // With the window at (100, 50) and the mouse at (90, 60) the result is (-10, 10).
    SDL_GetWindowPosition(m_window, &windowX, &windowY);
    return {mouseX - windowX, mouseY - windowY};
}

// ---- frames ----

bool SdlSite::ensureTexture(int width, int height)
{
    // Reuses the texture while the size holds; otherwise the old one goes and its contents with
    // it.
    if (m_frameTexture && m_textureWidth == width && m_textureHeight == height)
        return true;
    if (m_frameTexture)
        SDL_DestroyTexture(m_frameTexture);
    // ARGB8888 is cairo's ARGB32 word for word; the control's frames are opaque.
    m_frameTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // A failed creation stores size 0, so the next frame tries again.
    m_textureWidth = m_frameTexture ? width : 0;
    m_textureHeight = m_frameTexture ? height : 0;
    m_hasFrame = false;
    if (m_frameTexture)
        SDL_SetTextureBlendMode(m_frameTexture, SDL_BLENDMODE_NONE);
    return m_frameTexture != nullptr;
}

void SdlSite::present(const FrameView& frame) { presentRect(frame, {0, 0, frame.width, frame.height}); }

void SdlSite::presentRect(const FrameView& frame, const RECT& changed)
{
    // A stride shorter than a row of 4-byte pixels would make the upload read past the row.
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width * 4)
        return;
    // Compared before ensureTexture overwrites the stored size.
    const bool sizeChanged = frame.width != m_textureWidth || frame.height != m_textureHeight;
    if (!ensureTexture(frame.width, frame.height))
        return;
    // A new texture holds nothing yet: it takes the whole frame.
    RECT area = (sizeChanged || !m_hasFrame) ? RECT{0, 0, frame.width, frame.height} : changed;
    // Right and bottom are clamped against the already clamped left and top, so the area can't
    // turn negative. In a frame 100 wide, left 120 and right 90 both become 100 and nothing is
    // uploaded.
    area.left = std::clamp<LONG>(area.left, 0, frame.width);
    area.right = std::clamp<LONG>(area.right, area.left, frame.width);
    area.top = std::clamp<LONG>(area.top, 0, frame.height);
    area.bottom = std::clamp<LONG>(area.bottom, area.top, frame.height);
    if (area.right > area.left && area.bottom > area.top) {
        const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
        // Address of the area's top left pixel: with a stride of 3200, row 10 and column 5 start
        // at byte 32020. The full stride is still passed on, so SDL steps over the unchanged part
        // of each row.
        const auto* first = reinterpret_cast<const unsigned char*>(frame.pixels) +
                            static_cast<size_t>(area.top) * frame.stride + static_cast<size_t>(area.left) * 4;
        SDL_UpdateTexture(m_frameTexture, &rect, first, frame.stride);
    }
    m_hasFrame = true;
    ++m_presentCount;
    redraw();
}

// Paints from back to front: frame, status bar, overlay, tip. Everything is drawn each time
// because SDL doesn't keep the back buffer's contents after a present.
void SdlSite::redraw()
{
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (m_frameTexture && m_hasFrame) {
        // Uses the texture's own size, not the client's, so a frame that lags behind a resize is
        // not stretched; the rest stays black.
        const SDL_Rect whole{0, 0, m_textureWidth, m_textureHeight};
        SDL_RenderCopy(m_renderer, m_frameTexture, nullptr, &whole);
    }
    const SIZE client = clientSize();
    if (m_statusTexture) {
        const SDL_Rect bar{0, client.cy, m_statusWidth, m_statusBarHeight};
        SDL_RenderCopy(m_renderer, m_statusTexture, nullptr, &bar);
    }
    if (m_overlayTexture) {
        // A 300 x 100 panel in an 800 x 400 client starts at (250, 150). A panel larger than the
        // client starts at 0, which keeps its top left corner in view.
        const SDL_Rect panel{std::max<LONG>((client.cx - m_overlaySize.cx) / 2, 0),
                             std::max<LONG>((client.cy - m_overlaySize.cy) / 2, 0), m_overlaySize.cx, m_overlaySize.cy};
        SDL_RenderCopy(m_renderer, m_overlayTexture, nullptr, &panel);
    }
    if (m_tipTexture)
        SDL_RenderCopy(m_renderer, m_tipTexture, nullptr, &m_tipRect);
    SDL_RenderPresent(m_renderer);
}

// The caller owns the texture. An empty picture gives null, and redraw skips null layers; that is
// how a layer is cleared.
SDL_Texture* SdlSite::textureOf(const TipPicture& picture)
{
    if (picture.pixels.empty() || picture.width <= 0 || picture.height <= 0)
        return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    if (!texture)
        return nullptr;
    // The pitch is exactly width * 4 because takePixels packs the rows without padding.
    SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), picture.width * 4);
    // cairo's pixels are premultiplied (the balloon's corners).
    SDL_SetTextureBlendMode(texture, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                                SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                                SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                                SDL_BLENDOPERATION_ADD));
    return texture;
}

void SdlSite::setStatusBar(const TipPicture& picture)
{
    if (m_statusTexture)
        SDL_DestroyTexture(m_statusTexture);
    // Without rows reserved for the bar, the picture is ignored.
    m_statusTexture = m_statusBarHeight > 0 ? textureOf(picture) : nullptr;
    m_statusWidth = picture.width;
    redraw();
}

void SdlSite::setOverlay(const TipPicture& picture)
{
    if (m_overlayTexture)
        SDL_DestroyTexture(m_overlayTexture);
    m_overlayTexture = textureOf(picture);
    m_overlaySize = {picture.width, picture.height};
    redraw();
}

void SdlSite::dismissToolTip(uint32_t nowMs)
{
    // A tip that is still waiting for its delay is left alone; only one on screen is dismissed.
    if (!m_shownTip)
        return;
    toolTips().dismiss();
    updateToolTip(nowMs);
}

void SdlSite::renderingReset()
{
    if (m_frameTexture)
        SDL_DestroyTexture(m_frameTexture);
    m_frameTexture = nullptr;
    m_textureWidth = m_textureHeight = 0;
    m_hasFrame = false;
    // showTip writes m_shownTip, so it gets a copy and not a reference to that member.
    const std::optional<VisibleTip> tip = m_shownTip;
    showTip(tip);  // drawn again into a new texture
}

void SdlSite::invalidate()
{
    // Set before the wake-up, so the loop finds the request when it wakes. Several calls before
    // takePaintRequest merge into one paint.
    m_paintRequested = true;
    wakeUiThread();
}

// ---- mouse, capture, cursors ----

void SdlSite::setCapture(bool captured)
{
    if (captured == m_capture)
        return;
    m_capture = captured;
    SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

void SdlSite::setCursor(int resourceId) { m_cursors.show(resourceId); }

// ---- tooltips ----

void SdlSite::mouseMoved(POINT point, uint32_t nowMs)
{
    toolTips().mouseAt(point, clientSize(), nowMs);
    updateToolTip(nowMs);
}

void SdlSite::mousePressed(uint32_t nowMs)
{
    toolTips().dismiss();
    updateToolTip(nowMs);
}

void SdlSite::mouseLeft(uint32_t nowMs)
{
    // A point outside the client area stands for no tool under the mouse.
    toolTips().mouseAt({-1, -1}, clientSize(), nowMs);
    updateToolTip(nowMs);
}

std::optional<uint32_t> SdlSite::updateToolTip(uint32_t nowMs)
{
    const std::optional<VisibleTip> tip = toolTips().visibleTip(nowMs);
    // Compares first, so calling this on every turn of the loop doesn't redraw an unchanged tip.
    if (!sameTip(tip, m_shownTip))
        showTip(tip);
    return toolTips().timeUntilTip(nowMs);
}

void SdlSite::showTip(const std::optional<VisibleTip>& tip)
{
    // Recorded even if the drawing below fails, so a tip that can't be drawn isn't tried again on
    // every update.
    m_shownTip = tip;
    if (m_tipTexture) {
        SDL_DestroyTexture(m_tipTexture);
        m_tipTexture = nullptr;
    }
    if (tip) {
        const TipPicture picture = drawTipPicture(*tip);
        m_tipTexture = textureOf(picture);
        if (m_tipTexture) {
            const POINT at = tipPlacement(*tip, {picture.width, picture.height}, clientSize());
            m_tipRect = {at.x, at.y, picture.width, picture.height};
        }
    }
    redraw();
}

// ---- message boxes and the wake-up ----

void SdlSite::showMessage(const std::string& text, const std::string& caption, UINT flags)
{
    // The handler comes first, with a copy to standard error if asked for. Without a handler,
    // m_messagesToStderr suppresses the dialog, and a dialog that fails to open falls back to
    // standard error.
    if (m_messageHandler) {
        m_messageHandler(text, caption);
        if (m_messagesToStderr)
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    } else if (m_messagesToStderr ||
               SDL_ShowSimpleMessageBox(messageBoxKind(flags), caption.c_str(), text.c_str(), m_window) != 0)
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

void SdlSite::wakeUiThread()
{
    // The queue is drained on every turn of the loop, so a wake-up lost to a
    // full SDL queue only delays the work until the loop's next timeout.
    SDL_Event event{};
    event.type = m_wakeEvent;
    // SDL copies the event into its queue, so a local one is enough, and the push may come from
    // any thread.
    SDL_PushEvent(&event);
}

}  // namespace nuv::sdlhost
