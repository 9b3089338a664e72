// The control's side of the view: the window's layout (the WindowLayout
// part), the vertical bar's layout, and the view members, which forward to
// the TimelineView part and then raise the control's own effects (the
// scale's selection, stale surfaces, a frame).
#include "automation/TimeLines.h"

#include "model/Line.h"
#include "model/PropertyHelpers.h"
#include "model/Scale.h"


namespace nuv::automation {

using namespace control;  // the parts this face forwards to

using model::writeOut;

namespace g = geometry;

// ---- window and layout (the WindowLayout part) ----

SIZE TimeLines::clientSize() const { return m_layout.clientSize(); }

RECT TimeLines::layoutRect() const { return m_layout.layoutRect(); }

LONG TimeLines::scaleBandHeight() const { return m_layout.scaleBandHeight(); }

LONG TimeLines::hScrollHeight() const { return m_layout.hScrollHeight(); }

RECT TimeLines::linesRegion() const { return m_layout.linesRegion(); }

g::ViewRange TimeLines::viewRange() const { return m_view.range(); }

// The gestures map on every mouse move: the axis comes straight from the
// properties.
LONG TimeLines::posToX(LONG left, LONG right, LONG pos, bool clamp) const
{
    return m_view.posToX(timeAxis(left, right), pos, clamp);
}

LONG TimeLines::xToPos(LONG left, LONG right, LONG x, bool clamp) const
{
    return m_view.xToPos(timeAxis(left, right), x, clamp);
}

LONG TimeLines::posLenToPixels(LONG left, LONG right, LONG length) const
{
    return m_view.posLenToPixels(timeAxis(left, right), length);
}

LONG TimeLines::timeAxisWidth() const { return m_layout.timeAxisWidth(); }

LONG TimeLines::posToX(LONG left, LONG right, LONG pos) const { return posToX(left, right, pos, false); }

g::LineStack TimeLines::lineStack(std::vector<LONG>& heights) const { return m_layout.lineStack(heights); }

g::LineRange TimeLines::visibleLineRange() const { return m_layout.visibleLineRange(); }

void TimeLines::markVisibleLinesDirty() { m_layout.markVisibleLinesDirty(); }

// ---- view changes ----

void TimeLines::resetHScrollRange() { m_view.resetHScrollRange(); }

void TimeLines::setView(int64_t start, int64_t end) { m_view.setView(start, end); }

void TimeLines::zoom(ZoomMode mode)
{
    const ComPtr<IATimeLines> keepAlive(this);  // a handler may release the control
    // Held across the call: a handler of ViewRangeChange may replace the scale.
    const ComPtr<IAScale> scale = m_props.scale;
    if (!scale)
        return;
    const g::ViewRequest target = m_view.zoomTarget(mode, *scale);
    setView(target.start, target.end);
    m_frames.storeSurfacesStale(true);
    refresh();
}

bool TimeLines::pageViewForMoveCursor(LONG pos) { return m_view.pageForMoveCursor(pos); }

bool TimeLines::applyHScrollPosition() { return m_view.applyHScrollPosition(); }

bool TimeLines::applyVScrollLayout()
{
    ScrollVisibleType visible = vtAuto;
    if (IAScrollBarOptions* options = m_props.vScroll.get())
        options->get_Visible(&visible);
    std::vector<LONG> heights;
    const int64_t total = g::totalLinesHeight(lineStack(heights));
    const RECT layout = layoutRect();
    const int64_t available = int64_t(layout.bottom) - layout.top - hScrollHeight() - scaleBandHeight();
    if (!g::vScrollShown(visible, total, available)) {
        if (m_view.vScrollBar().exists()) {
            if (m_pointer.vScrollInput().hold() != render::ScrollBarHold::none)
                m_pointer.stopScrollRepeats();
            m_view.vScrollBar().destroy();
            m_pointer.vScrollInput().reset();
            m_frames.storeSurfacesStale(true);
        }
        m_view.storeVerticalScrollOffset(0);
        return false;
    }
    m_view.vScrollBar().create();
    m_view.vScrollBar().setRect(RECT{layout.right - g::kVScrollWidth, layout.top, layout.right,
                              layout.bottom - hScrollHeight()});
    m_view.vScrollBar().setRange(g::vScrollRange(total, available));
    // A dragged thumb moves the position here, so the lines follow in this frame.
    m_pointer.vScrollInput().layout(m_view.vScrollBar(), m_props.borderStyle == bsRaised);
    m_view.storeVerticalScrollOffset(g::saturate(m_view.vScrollBar().position()));
    return true;
}

bool TimeLines::scrollIntoView(const RECT& lineRect)
{
    // The frame stores line rectangles with the lines region starting at S.
    const LONG scale = scaleBandHeight();
    const RECT layout = layoutRect();
    const int64_t regionHeight = int64_t(layout.bottom) - layout.top - scale - hScrollHeight();
    return m_view.scrollIntoView(int64_t(lineRect.top) - scale, int64_t(lineRect.bottom) - lineRect.top,
                                 regionHeight);
}

// ---- IATimeLines ----

HRESULT TimeLines::put_MinPos(LONG newVal)
{
    return onUiThread([&] {
        const ComPtr<IUnknown> alive = keepAlive();  // a handler may release the control
        if (!m_view.setMinPos(newVal))
            return S_OK;
        if (const ComPtr<IAScale> scale = m_props.scale)
            scale->SelectionRange(m_view.minPos(), m_view.minPos());  // fires PosChange when it moves
        resetHScrollRange();
        refresh();
        return S_OK;
    });
}

HRESULT TimeLines::put_MaxPos(LONG newVal)
{
    return onUiThread([&] {
        setMaxPos(newVal);
        return S_OK;
    });
}

void TimeLines::setMaxPos(LONG newVal)
{
    const ComPtr<IUnknown> alive = keepAlive();  // a handler may release the control
    if (!m_view.setMaxPos(newVal))
        return;
    if (const ComPtr<IAScale> scale = m_props.scale)
        scale->SelectionRange(m_view.minPos(), m_view.minPos());
    resetHScrollRange();
    refresh();
}

void TimeLines::extendRangeTo(LONG endPos)
{
    if (endPos > m_view.maxPos())
        setMaxPos(endPos);
}

void TimeLines::raiseMaxPos(LONG pos) { m_view.raiseMaxPos(pos); }

HRESULT TimeLines::SetViewRange(LONG StartView, LONG EndView)
{
    return onUiThread([&] {
        setView(StartView, EndView);
        return S_OK;
    });
}

HRESULT TimeLines::ZoomIn()
{
    return onUiThread([&] {
        zoom(ZoomMode::in);
        return S_OK;
    });
}

HRESULT TimeLines::ZoomOut()
{
    return onUiThread([&] {
        zoom(ZoomMode::out);
        return S_OK;
    });
}

HRESULT TimeLines::ZoomFull()
{
    return onUiThread([&] {
        zoom(ZoomMode::full);
        return S_OK;
    });
}

HRESULT TimeLines::FrameToTime(LONG Frame, LONG* MSec)
{
    return onUiThread([&] {
        if (!MSec)
            return E_POINTER;
        *MSec = m_view.frameToTime(Frame);
        return S_OK;
    });
}

HRESULT TimeLines::TimeToFrame(LONG MSec, LONG* Frame)
{
    return onUiThread([&] {
        if (!Frame)
            return E_POINTER;
        *Frame = m_view.timeToFrame(MSec);
        return S_OK;
    });
}

HRESULT TimeLines::GetStartView(LONG* pVal) { return onUiThread([&] { return get_StartView(pVal); }); }

HRESULT TimeLines::GetEndView(LONG* pVal) { return onUiThread([&] { return get_EndView(pVal); }); }

HRESULT TimeLines::get_StartView(LONG* pVal) { return onUiThread([&] { return writeOut(m_view.startView(), pVal); }); }

HRESULT TimeLines::get_EndView(LONG* pVal) { return onUiThread([&] { return writeOut(m_view.endView(), pVal); }); }

HRESULT TimeLines::put_FullZoom(VARIANT_BOOL newVal)
{
    return onUiThread([&] {
        // Takes effect at the next view change.
        m_view.storeFullZoom(newVal);
        refresh();
        return S_OK;
    });
}

}  // namespace nuv::automation
