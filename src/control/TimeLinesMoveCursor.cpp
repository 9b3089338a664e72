// The move cursor: a play-head drawn over the frozen picture, so that a step
// presents two one-pixel columns instead of a frame.  BeginMoveCursor freezes
// the picture, each DrawMoveCursor draws the new column on the snapshot's
// work surface and restores the old one from saved, EndMoveCursor thaws.
//
// The picture is frozen afresh whenever the window's size or the view
// changes, and when the cursor runs off the right edge, which first pages
// the view.  A frame rendered while the mode is on becomes the frozen
// picture, so a restored column never brings back stale pixels.  Like every
// member, the steps run on the UI thread; a host's player thread posts them.
#include "control/TimeLines.h"

#include "model/PropertyHelpers.h"
#include "platform/gfx/Canvas.h"
#include "render/Colors.h"
#include "render/CursorMoveGeometry.h"

namespace nuv::control {

using model::writeOut;

HRESULT TimeLines::BeginMoveCursor()
{
    return onUiThread([&] {
        if (!m_state.moveCursorMode) {
            m_state.moveCursorMode = true;
            beginUpdate();
            recordMoveCursorFreeze();
        }
        return S_OK;
    });
}

HRESULT TimeLines::EndMoveCursor()
{
    return onUiThread([&] {
        if (m_state.moveCursorMode) {
            m_state.moveCursorMode = false;
            endUpdate();
        }
        return S_OK;
    });
}

HRESULT TimeLines::GetMoveCursorPos(LONG* pVal)
{
    return onUiThread([&] { return writeOut(m_state.moveCursorPos, pVal); });
}

void TimeLines::recordMoveCursorFreeze()
{
    const SIZE size = clientSize();
    m_state.moveCursorRect = RECT{0, 0, size.cx, size.cy};
    m_state.moveCursorStartView = m_view.startView();
    m_state.moveCursorEndView = m_view.endView();
}

void TimeLines::recaptureSnapshot()
{
    if (m_snapshot && m_frame)
        m_snapshot = render::UpdateSnapshot::capture(*m_frame);
    m_cursorOverlay.reset();
}

void TimeLines::refreezeMoveCursor()
{
    WindowSite* site = m_site;
    if (site && site->isInPlaceActive() && renderFrame()) {
        presentFrame(*m_frame);
        recaptureSnapshot();
    }
    recordMoveCursorFreeze();
}

HRESULT TimeLines::DrawMoveCursor(LONG Pos)
{
    return onUiThread([&] {
        drawMoveCursor(Pos);
        return S_OK;
    });
}

void TimeLines::drawMoveCursor(LONG pos)
{
    WindowSite* site = m_site;
    if (!m_state.moveCursorMode || !site || m_state.paintDisabled)
        return;
    // Paging calls the host (ViewRangeChange), which may release the control.
    const ComPtr<IUnknown> keepAlive(static_cast<IATimeLines*>(this));

    const SIZE size = site->clientSize();
    const RECT& recorded = m_state.moveCursorRect;
    if (recorded.right != size.cx || recorded.bottom != size.cy || recorded.left != 0 || recorded.top != 0 ||
        m_view.startView() != m_state.moveCursorStartView || m_view.endView() != m_state.moveCursorEndView)
        refreezeMoveCursor();
    if (pageViewForMoveCursor(pos))
        refreezeMoveCursor();

    if (m_snapshot && site->isInPlaceActive()) {
        const render::MoveCursorGeometry geometry{size.cx,
                                                  size.cy,
                                                  m_view.vScrollBar().exists(),
                                                  hScrollHeight(),
                                                  m_state.headerLen,
                                                  bodyInset(),
                                                  viewRange()};
        const render::MoveCursorLine line{geometry.lineTop(), geometry.lineBottom(),
                                          render::argbFromOleColor(m_state.selCursorColor), m_state.cursorStyle};
        const std::vector<gfx::Rect> changed =
            m_cursorOverlay.moveCursor(*m_snapshot, geometry.visibleColumn(pos), line);
        if (gfx::Surface* work = changed.empty() ? nullptr : m_snapshot->work())
            for (const gfx::Rect& rect : changed)
                presentChanged(*work, rect);
    }
    m_state.moveCursorPos = pos;
}

}  // namespace nuv::control
