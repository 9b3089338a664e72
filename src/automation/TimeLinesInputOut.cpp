// The external drag members: the host reports the pointer itself.
#include "automation/TimeLines.h"

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

HRESULT TimeLines::MouseDownOut(SHORT xPos, SHORT yPos, LONG)
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);
        m_pointer.mouseDownOut(POINT{xPos, yPos});
        return S_OK;
    });
}

HRESULT TimeLines::BeginMoveOut()
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);  // StartSelDrag's handler may release the control
        m_pointer.beginMoveOut();
        return S_OK;
    });
}

HRESULT TimeLines::MouseMoveOut(LONG xPos, LONG yPos)
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);
        m_pointer.mouseMoveOut(POINT{xPos, yPos});
        return S_OK;
    });
}

HRESULT TimeLines::MouseUpOut(SHORT xPos, SHORT yPos, IATimeLine** MoveLine)
{
    return onUiThread([&] {
        const ComPtr<IATimeLines> keepAlive(this);
        ComPtr<model::Line> target = m_pointer.mouseUpOut(POINT{xPos, yPos});
        if (MoveLine) {
            // In and out: the caller's previous line is released, as for any such argument.
            if (*MoveLine)
                (*MoveLine)->Release();
            *MoveLine = target.detach();
        }
        return S_OK;
    });
}

}  // namespace nuv::automation
