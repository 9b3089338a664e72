// The window site: what a host gives the control in place of a platform
// window.  The control knows no toolkit; it asks the site for its size and
// the mouse, presents each finished frame with one call, and shows tooltip
// windows and message boxes through it.  Input reaches the control as window
// messages through INuvInPlaceControl::OnWindowMessage.
#pragma once

#include <nuv/ComInterfaces.h>

#include <cstdint>
#include <functional>
#include <string>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// ---- window messages and key codes (the platform's values) ----
//
// What a host forwards to OnWindowMessage:
//   WM_SIZE, WM_MOVE, WM_PAINT, WM_ERASEBKGND   size, place and repaint;
//   WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP, WM_MOUSEMOVE   with client
//       coordinates in lParam (MAKELPARAM, signed 16-bit) and MK_ flags in wParam;
//       moves also while the control holds the capture (setCapture), also
//       outside the window;
//   WM_LBUTTONDBLCLK   in place of the second WM_LBUTTONDOWN of a double
//       click: a toolkit that reports only presses synthesises it (second
//       press within its double-click time and distance);
//   WM_KEYDOWN/UP   while the control has the keyboard focus, wParam the VK_ code;
//   WM_SYSKEYDOWN/UP   the Alt key (VK_MENU) goes down or up: while it is
//       held, edges do not snap (when the host switched snapping on); no
//       event is raised for it;
//   WM_SETFOCUS, WM_KILLFOCUS   the keyboard focus comes and goes (losing it
//       clears the Ctrl and Shift state, whose key-up goes elsewhere);
//   WM_CAPTURECHANGED   the capture was taken away (another window, the
//       toolkit): an open drag ends without a drop;
//   WM_CANCELMODE   a modal state begins: likewise;
//   WM_MOUSELEAVE   the pointer left the window: a hover cursor goes back to the arrow.
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_DELETE = 0x2E;

constexpr LPARAM MAKELPARAM(int lo, int hi)
{
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(lo)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16));
}
constexpr SHORT GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(l & 0xFFFF); }
constexpr SHORT GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>((l >> 16) & 0xFFFF); }

// ---- tooltip windows (the common controls' tooltip class) ----
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;
inline constexpr DWORD TTS_BALLOON = 0x40;
inline constexpr UINT TTF_IDISHWND = 0x0001;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
inline constexpr UINT TTF_TRANSPARENT = 0x0100;

// ---- message boxes ----
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONERROR = 0x0010;
inline constexpr UINT MB_ICONWARNING = 0x0030;

namespace nuv {

// The mouse cursors the control shows, by resource id: a site maps each id
// to a cursor of its own toolkit.  0 is the arrow.
enum CursorId : int {
    kCursorArrow = 0,
    kCursorEdgeStart = 106,     // horizontal two-headed arrow with a bar: a start edge, a range's start
    kCursorEdgeEnd = 204,       // horizontal two-headed arrow: an end edge, a range's end
    kCursorFourWay = 205,       // four-way arrow: a selection body, the scale's cursor
    kCursorFadeOut = 206,       // arrow to the left against a bar
    kCursorFadeIn = 207,        // arrow to the right against a bar
    kCursorRefused = 213,       // arrow with a no-entry sign: the drop is refused
    kCursorHand = 220,          // pointing hand: a line header, a marker, a zoom button
    kCursorResize = 266,        // vertical two-headed arrow: a line's resize zone
    kCursorMove = 268,          // arrow with a dotted box: moving a selection or a line
    kCursorCopy = 271,          // arrow with a dotted box and a plus sign: copying a selection
    kCursorEnvelopePoint = 282, // small diamond with a square
};

using ToolTipWindowId = int;  // 0 is never a valid window

struct ToolTipWindowStyle {
    DWORD exStyle = 0;         // WS_EX_TOPMOST for the rectangle form, 0 for balloons
    DWORD style = 0;           // WS_POPUP | TTS_NOPREFIX | (TTS_ALWAYSTIP or TTS_BALLOON)
    bool ownedByControl = false;
    bool topmost = false;      // made topmost without moving, sizing or activating
};

struct ToolInfo {
    UINT flags = 0;            // TTF_ flags
    UINT toolId = 0;
    RECT rect{};               // control client coordinates
    std::string text;          // UTF-8; empty with textCallback
    bool textCallback = false; // text supplied when shown (set later with setToolText)
};

// One finished frame: ARGB32 pixels, premultiplied, rows of stride bytes.
struct FrameView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// The largest frame the control draws: no side longer than kMaxFrameSide
// pixels and no more than kMaxFrameBytes of pixels (width x height x 4).  A
// client area beyond either gets no frame at all.
inline constexpr int kMaxFrameSide = 32767;
inline constexpr int64_t kMaxFrameBytes = int64_t(512) << 20;

class WindowSite {
public:
    virtual ~WindowSite() = default;

    // Size of the control's client area in pixels.
    virtual SIZE clientSize() const = 0;
    // The rectangle the host gave the control, in the host's coordinates.
    virtual RECT positionRect() const = 0;
    // True when the control has a window of its own on screen; otherwise a
    // refresh becomes invalidate() and the host draws when it likes.
    virtual bool isInPlaceActive() const = 0;
    // Mouse position in control client coordinates.
    virtual POINT cursorPosition() const = 0;

    // The block transfer of a finished frame to the window.
    virtual void present(const FrameView& frame) = 0;
    // The same, saying which rectangle of the frame changed since the last
    // one presented (the whole frame after a size change): a host may upload
    // just that.  The default presents the whole frame.
    virtual void presentRect(const FrameView& frame, const RECT& /*changed*/) { present(frame); }
    // A size message made the control clamp its client size (at least 100 x
    // 20): the control asks its window for that size.  The default ignores it.
    virtual void requestClientSize(SIZE /*size*/) {}
    // Asks the host to repaint the control later.
    virtual void invalidate() = 0;

    virtual void setCapture(bool captured) = 0;
    virtual bool hasCapture() const = 0;
    // Cursor by resource id, one of CursorId (kCursorArrow is 0).
    virtual void setCursor(int resourceId) = 0;

    virtual ToolTipWindowId createToolTipWindow(const ToolTipWindowStyle& windowStyle) = 0;
    virtual void destroyToolTipWindow(ToolTipWindowId window) = 0;
    virtual void addTool(ToolTipWindowId window, const ToolInfo& tool) = 0;
    virtual void removeTool(ToolTipWindowId window, UINT toolId) = 0;
    virtual void setToolRect(ToolTipWindowId window, UINT toolId, const RECT& rect) = 0;
    virtual void setToolText(ToolTipWindowId window, UINT toolId, const std::string& text) = 0;
    virtual void setMaxTipWidth(ToolTipWindowId window, int width) = 0;

    // A modal message box owned by the control's window; returns the button pressed.
    virtual int messageBox(const std::string& text, const std::string& caption, UINT flags) = 0;

    // Runs work on the control's UI thread (queued; never inline).
    virtual void postToUiThread(std::function<void()> work) = 0;
    // True on the thread that owns the control's window.
    virtual bool isUiThread() const = 0;
};

}  // namespace nuv

// The in-place face of the control: a host activates it on a site and feeds
// it window messages.  QueryInterface the control for IID_INuvInPlaceControl.
inline constexpr IID IID_INuvInPlaceControl = {0x7C1D2E90, 0x4B5A, 0x4C3D, {0x9E, 0x8F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65}};

struct INuvInPlaceControl : IUnknown {
    NUV_INTERFACE_ID(INuvInPlaceControl)
    // Gives the control its window (the site must outlive the activation); null removes it.
    virtual HRESULT SetSite(nuv::WindowSite* site) = 0;
    virtual HRESULT GetSite(nuv::WindowSite** site) = 0;
    // A window message (WM_SIZE, mouse, keys, WM_PAINT); result receives the message's answer.
    virtual HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;

protected:
    ~INuvInPlaceControl() = default;
};
