/*
 * Imitates a window with plain fields: setters and the control's calls write them, and the readers
 * hand out copies. One non-recursive mutex guards the mutable state, so a method that holds it
 * must not call another that locks. Both ways of presenting end in presentRect, which keeps a
 * single packed frame up to date. Posted work waits in a queue and runs only inside
 * pumpPostedWork, with the mutex released.
 */
#include "support/HeadlessSite.h"

#include "platform/gfx/Surface.h"

#include <algorithm>
#include <cstring>

namespace nuv {

// The thread id is const, so the site has to be constructed on the thread that is to count as the
// UI thread. The position rectangle starts at the origin with the client size.
HeadlessSite::HeadlessSite(SIZE clientSize, bool inPlaceActive)
    : m_uiThread(std::this_thread::get_id()),
      m_clientSize(clientSize),
      m_positionRect{0, 0, clientSize.cx, clientSize.cy},
      m_active(inPlaceActive)
{
}

// Leaves the position rectangle alone and, unlike requestClientSize, adds nothing to the requested
// sizes.
void HeadlessSite::setClientSize(SIZE size)
{
    std::lock_guard lock(m_mutex);
    m_clientSize = size;
}

void HeadlessSite::setPositionRect(const RECT& rect)
{
    std::lock_guard lock(m_mutex);
    m_positionRect = rect;
}

void HeadlessSite::setInPlaceActive(bool active)
{
    std::lock_guard lock(m_mutex);
    m_active = active;
}

void HeadlessSite::setCursorPosition(POINT point)
{
    std::lock_guard lock(m_mutex);
    m_cursorPosition = point;
}

// The answer holds for every later messageBox call until it is set again.
void HeadlessSite::setMessageBoxResult(int result)
{
    std::lock_guard lock(m_mutex);
    m_messageBoxResult = result;
}

// The field goes to readLocked by reference, so it is read only once the lock is held; passing it
// by value would read it unlocked.
int HeadlessSite::presentCount() const { return readLocked(m_presentCount); }

int HeadlessSite::invalidateCount() const { return readLocked(m_invalidateCount); }

// Copies all the pixels on each call. A caller that inspects many of them should keep one result.
std::optional<HeadlessSite::Frame> HeadlessSite::lastFrame() const { return readLocked(m_lastFrame); }

int HeadlessSite::cursorId() const { return readLocked(m_cursorId); }

std::map<ToolTipWindowId, HeadlessSite::ToolTipWindow> HeadlessSite::toolTipWindows() const
{
    return readLocked(m_toolTipWindows);
}

std::vector<HeadlessSite::MessageBoxCall> HeadlessSite::messageBoxes() const { return readLocked(m_messageBoxes); }

// Takes the lock itself, since readLocked would copy the whole queue of functions just to count
// it.
size_t HeadlessSite::pendingWork() const
{
    std::lock_guard lock(m_mutex);
    return m_posted.size();
}

// Looks at the queue afresh before each item, so work posted by running work is run by the same
// call. Work that posts itself again each time would therefore keep this from returning.
size_t HeadlessSite::pumpPostedWork()
{
    size_t ran = 0;
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(m_mutex);
            if (m_posted.empty())
                return ran;
            // The item leaves the queue before it runs, so if it throws or pumps again it is not
            // run twice; the items behind it stay queued.
            work = std::move(m_posted.front());
            m_posted.pop_front();
        }
        // Run unlocked: the work may call back into the site.
        if (work)
            work();
        // An empty function is skipped, because calling one throws, but it still counts as run.
        ++ran;
    }
}

SIZE HeadlessSite::clientSize() const { return readLocked(m_clientSize); }

RECT HeadlessSite::positionRect() const { return readLocked(m_positionRect); }

bool HeadlessSite::isInPlaceActive() const { return readLocked(m_active); }

POINT HeadlessSite::cursorPosition() const { return readLocked(m_cursorPosition); }

// A full present also adds its rectangle to presentedRects.
void HeadlessSite::present(const FrameView& frame)
{
    presentRect(frame, RECT{0, 0, frame.width, frame.height});
}

void HeadlessSite::presentRect(const FrameView& frame, const RECT& changed)
{
    // The stride is in bytes and a pixel takes 4, so a width of 3 needs at least 12. A larger
    // stride is padding.
    const bool wellFormed = frame.pixels && frame.width > 0 && frame.height > 0 && frame.stride >= frame.width * 4;
    std::lock_guard lock(m_mutex);
    ++m_presentCount;
    // Recorded before clipping and even for a malformed frame, so tests see exactly what the
    // control passed.
    m_presentedRects.push_back(changed);
    if (m_presentedRects.size() > kRecordedRects)
        m_presentedRects.pop_front();
    if (!wellFormed) {
        // Its 0 by 0 size matches no well-formed frame, so the next good present copies
        // everything, whatever rectangle it names.
        m_lastFrame = Frame{};
        return;
    }
    // The kept frame takes the changed rows and columns; a new size, or no
    // frame yet, takes the whole frame.
    RECT area{std::max<LONG>(changed.left, 0), std::max<LONG>(changed.top, 0), std::min<LONG>(changed.right, frame.width),
              std::min<LONG>(changed.bottom, frame.height)};
    if (!m_lastFrame || m_lastFrame->width != frame.width || m_lastFrame->height != frame.height) {
        m_lastFrame = Frame{frame.width, frame.height, std::vector<uint32_t>(static_cast<size_t>(frame.width) * frame.height)};
        area = RECT{0, 0, frame.width, frame.height};
    }
    // Covers empty and inverted rectangles and those wholly outside the frame. Without it, a
    // negative width would turn into a huge unsigned column count.
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // Addressed as bytes because the stride need not be a multiple of 4.
    const auto* bytes = reinterpret_cast<const unsigned char*>(frame.pixels);
    const size_t columns = static_cast<size_t>(area.right - area.left);
    for (LONG y = area.top; y < area.bottom; ++y) {
        // The kept rows have no padding but the source rows may. With width 4 and stride 20, pixel
        // (1, 1) goes to index 5 and comes from byte 24.
        uint32_t* to = &m_lastFrame->pixels[static_cast<size_t>(y) * frame.width + area.left];
        const unsigned char* from = bytes + static_cast<size_t>(y) * frame.stride + static_cast<size_t>(area.left) * 4;
        if (columns == 1)
            std::memcpy(to, from, 4);  // a cursor column: inlined, not a call per row
        else
            std::memcpy(to, from, columns * 4);
    }
}

// The new size takes effect at once, and a repeated request for the same size is recorded again.
void HeadlessSite::requestClientSize(SIZE size)
{
    std::lock_guard lock(m_mutex);
    m_clientSize = size;
    m_requestedSizes.push_back(size);
}

std::vector<RECT> HeadlessSite::presentedRects() const
{
    std::lock_guard lock(m_mutex);
    return {m_presentedRects.begin(), m_presentedRects.end()};
}

std::vector<SIZE> HeadlessSite::requestedSizes() const { return readLocked(m_requestedSizes); }

// Holds the lock until the file is written, because the surface is given a pointer to the kept
// pixels; a present from another thread waits meanwhile.
bool HeadlessSite::writeLastFramePng(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    // The second check catches the empty frame that a malformed present leaves behind.
    if (!m_lastFrame || m_lastFrame->pixels.empty())
        return false;
    const auto surface = gfx::Surface::wrap(m_lastFrame->pixels.data(), m_lastFrame->width, m_lastFrame->height,
                                            m_lastFrame->width * 4);
    return surface && surface->writePng(path);
}

void HeadlessSite::invalidate()
{
    std::lock_guard lock(m_mutex);
    ++m_invalidateCount;
}

void HeadlessSite::setCapture(bool captured)
{
    std::lock_guard lock(m_mutex);
    m_capture = captured;
}

bool HeadlessSite::hasCapture() const { return readLocked(m_capture); }

void HeadlessSite::setCursor(int resourceId)
{
    std::lock_guard lock(m_mutex);
    m_cursorId = resourceId;
}

// Ids are not reused after a window is destroyed, so a stale id finds nothing instead of another
// window.
ToolTipWindowId HeadlessSite::createToolTipWindow(const ToolTipWindowStyle& windowStyle)
{
    std::lock_guard lock(m_mutex);
    const ToolTipWindowId id = m_nextToolTipWindow++;
    m_toolTipWindows[id].windowStyle = windowStyle;
    return id;
}

void HeadlessSite::destroyToolTipWindow(ToolTipWindowId window)
{
    std::lock_guard lock(m_mutex);
    m_toolTipWindows.erase(window);
}

// Adding a tool under an id the window already has replaces the old one; an unknown window is
// ignored.
void HeadlessSite::addTool(ToolTipWindowId window, const ToolInfo& tool)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_toolTipWindows.find(window); it != m_toolTipWindows.end())
        it->second.tools[tool.toolId] = tool;
}

void HeadlessSite::removeTool(ToolTipWindowId window, UINT toolId)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_toolTipWindows.find(window); it != m_toolTipWindows.end())
        it->second.tools.erase(toolId);
}

// Uses find, not operator[], so an unknown window or tool id does not create a blank entry.
void HeadlessSite::setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_toolTipWindows.find(window); it != m_toolTipWindows.end())
        if (auto tool = it->second.tools.find(toolId); tool != it->second.tools.end())
            tool->second.rect = rect;
}

void HeadlessSite::setToolText(ToolTipWindowId window, UINT toolId, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_toolTipWindows.find(window); it != m_toolTipWindows.end())
        if (auto tool = it->second.tools.find(toolId); tool != it->second.tools.end())
            tool->second.text = text;
}

void HeadlessSite::setMaxTipWidth(ToolTipWindowId window, int width)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_toolTipWindows.find(window); it != m_toolTipWindows.end())
        it->second.maxTipWidth = width;
}

// Does not wait for anyone: it records the call and returns the preset answer.
int HeadlessSite::messageBox(const std::string& text, const std::string& caption, UINT flags)
{
    std::lock_guard lock(m_mutex);
    m_messageBoxes.push_back({text, caption, flags});
    return m_messageBoxResult;
}

// Queues even when called on the UI thread, so whatever the work captures by reference must live
// until it is pumped.
void HeadlessSite::postToUiThread(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_posted.push_back(std::move(work));
}

// Needs no lock, as m_uiThread never changes after construction.
bool HeadlessSite::isUiThread() const
{
    return std::this_thread::get_id() == m_uiThread;
}

}  // namespace nuv
