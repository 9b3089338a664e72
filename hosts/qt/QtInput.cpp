/*
 * Translates Qt's keys, mouse state and cursor needs between Qt's terms and the control's. The
 * three functions keep no state, so their results depend on the arguments alone. TimeLinesWidget
 * uses the first two to build the messages it sends the control; WidgetSite uses the third in the
 * other direction, when the control asks for a cursor.
 */
#include "QtInput.h"

namespace nuv::qt {

// Characters are tried first, then the function keys, then the table. On 0 the widget sends the
// control nothing and leaves the key to QWidget.
int virtualKeyOf(int qtKey)
{
    // Qt's codes of letters and digits are their (upper-case) characters.
    if (const int letterOrDigit = hosts::virtualKeyOfCharacter(static_cast<char32_t>(qtKey)); letterOrDigit != 0)
        return letterOrDigit;
    // Both numberings run without gaps from F1 to F12, so the distance carries over: Key_F5 is 4
    // past Key_F1 and gives VK_F1 + 4. F13 and up fall through to the table and give 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return hosts::VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, Key_Backtab; the control gets plain VK_TAB for
    // both.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return hosts::VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return hosts::VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return hosts::VK_MENU;
    // Only the key code is passed in, not Qt's keypad modifier, so plus and minus give the keypad
    // codes wherever they were typed.
    case Qt::Key_Plus: return hosts::VK_ADD;
    case Qt::Key_Minus: return hosts::VK_SUBTRACT;
    default: return 0;
    }
}

// Only the left and right buttons, Shift and Control are passed on; a held middle button or Alt
// leaves no trace in the flags.
WPARAM mouseKeyFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return hosts::mouseKeyFlags(buttons & Qt::LeftButton, buttons & Qt::RightButton, modifiers & Qt::ShiftModifier,
                                modifiers & Qt::ControlModifier);
}

Qt::CursorShape cursorShapeFor(int resourceId)
{
    switch (resourceId) {
    case kCursorHand: return Qt::PointingHandCursor;
    case kCursorEdgeStart: return Qt::SplitHCursor;  // two-headed arrow with a bar
    case kCursorEdgeEnd:
    // The end edge and both fades share one shape; only the start edge has the split cursor.
    case kCursorFadeOut:
    case kCursorFadeIn: return Qt::SizeHorCursor;
    case kCursorFourWay: return Qt::SizeAllCursor;
    case kCursorResize: return Qt::SizeVerCursor;
    case kCursorRefused: return Qt::ForbiddenCursor;
    case kCursorMove: return Qt::DragMoveCursor;
    case kCursorCopy: return Qt::DragCopyCursor;
    case kCursorEnvelopePoint: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace nuv::qt
