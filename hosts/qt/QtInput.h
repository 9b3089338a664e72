// Qt's input in the terms of the control's window messages: the virtual-key
// code of a Qt key, the MK_ flags of the buttons and modifiers of an event.
// The toolkit-free half (messages, key data, packing) is hosts/common's.
#pragma once

#include "WindowMessageCodes.h"

#include <Qt>

namespace nuv::qt {

// The virtual-key code of a Qt key (Qt::Key), 0 when it has none.
int virtualKeyOf(int qtKey);

// The MK_ flags of the buttons held and the modifiers down.
WPARAM mouseKeyFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The control's cursor of a resource id (nuv::CursorId) as a Qt cursor shape.
Qt::CursorShape cursorShapeFor(int resourceId);

}  // namespace nuv::qt
