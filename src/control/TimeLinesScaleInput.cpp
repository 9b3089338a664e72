// The control's side of the scale's gestures (src/interaction/ScaleGesture).
#include "control/TimeLines.h"

#include "interaction/ScaleGesture.h"

namespace nuv::control {

// Made at the first press or move and kept for later ones; it holds on to this control.
const interaction::ScaleGesture& TimeLines::scaleGesture()
{
    if (!m_scaleGesture)
        m_scaleGesture = std::make_unique<interaction::ScaleGesture>(*this);
    return *m_scaleGesture;
}

bool TimeLines::scalePress(POINT point)
{
    // Called only to make sure the gesture exists, since the next line dereferences m_scaleGesture
    // unchecked.
    scaleGesture();
    return m_scaleGesture->press(point);
}

bool TimeLines::scaleMove(POINT point, bool buttonDown)
{
    scaleGesture();
    return m_scaleGesture->move(point, buttonDown);
}

void TimeLines::scaleRelease(POINT point)
{
    // Without an earlier press or move there is nothing to release, so none is created.
    if (m_scaleGesture)
        m_scaleGesture->release(point);
}

void TimeLines::cancelScaleGesture()
{
    if (m_scaleGesture)
        m_scaleGesture->cancel();
}

}  // namespace nuv::control
