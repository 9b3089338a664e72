// The control's input messages go to its gestures (src/interaction).
#include "control/TimeLines.h"

#include "interaction/Gestures.h"

namespace nuv::control {

// Created on first use and kept, so the gesture state carries over from one input message to the
// next.
interaction::Gestures& TimeLines::gestures()
{
    if (!m_gestures)
        m_gestures = std::make_unique<interaction::Gestures>(*this);
    return *m_gestures;
}

const interaction::GestureState& TimeLines::gestureState() { return gestures().state(); }

// Tests m_gestures directly instead of calling gestures(), so cancelling before any input creates
// nothing.
void TimeLines::cancelGesture()
{
    if (m_gestures)
        m_gestures->cancel();
}

void TimeLines::routeInputMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    gestures().onMessage(message, wParam, lParam);
}

}  // namespace nuv::control
