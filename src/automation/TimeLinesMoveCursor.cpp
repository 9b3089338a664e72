// The move cursor's members: the play-head over the frozen picture is the
// frame pipeline's (FramePipeline); the control answers where its column
// goes and how it looks.  Like every member, the steps run on the UI
// thread; a host's player thread posts them.
#include "automation/TimeLines.h"

#include "model/PropertyHelpers.h"
#include "render/Colors.h"
#include "render/CursorMoveGeometry.h"

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

using model::writeOut;

HRESULT TimeLines::BeginMoveCursor()
{
    return onUiThread([&] {
        m_frames.beginMoveCursor();
        return S_OK;
    });
}

HRESULT TimeLines::EndMoveCursor()
{
    return onUiThread([&] {
        m_frames.endMoveCursor();
        return S_OK;
    });
}

HRESULT TimeLines::GetMoveCursorPos(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_frames.moveCursorPos(), pVal); });
}

HRESULT TimeLines::DrawMoveCursor(LONG Pos)
{
    return onUiThread([&] {
        m_frames.drawMoveCursor(Pos);
        return S_OK;
    });
}

render::MoveCursorGeometry TimeLines::moveCursorGeometry(SIZE size) const
{
    return {size.cx, size.cy, m_view.vScrollBar().exists(), hScrollHeight(), m_props.headerLen, bodyInset(), viewRange()};
}

render::MoveCursorLine TimeLines::moveCursorLine(const render::MoveCursorGeometry& geometry) const
{
    return {geometry.lineTop(), geometry.lineBottom(), render::argbFromOleColor(m_props.selCursorColor),
            m_props.cursorStyle};
}

}  // namespace nuv::automation
