// The control's side of the view: the window's layout the view and the
// frame read (client size, regions, the time axis, the line stack), the
// vertical bar's layout, and the view members, which forward to the
// TimelineView part and then raise the control's own effects (the scale's
// selection, stale surfaces, a frame).
#include "automation/TimeLines.h"

#include "model/Line.h"
#include "model/PropertyHelpers.h"
#include "model/Scale.h"


namespace nuv::automation {

using namespace control;  // the parts this face forwards to

using model::writeOut;

namespace g = geometry;

// ---- window and layout ----

SIZE TimeLines::clientSize() const
{
    if (WindowSite* site = this->site()) {
        const SIZE size = site->clientSize();
        m_knownClientWidth.store(size.cx, std::memory_order_relaxed);
        m_knownClientHeight.store(size.cy, std::memory_order_relaxed);
        return size;
    }
    return SIZE{m_knownClientWidth.load(std::memory_order_relaxed), m_knownClientHeight.load(std::memory_order_relaxed)};
}

RECT TimeLines::layoutRect() const
{
    const SIZE size = clientSize();
    RECT rect{0, 0, size.cx, size.cy};
    if (m_props.borderStyle != bsNone) {
        rect.left += 1;
        rect.top += 1;
        rect.right -= 1;
        rect.bottom -= 1;
    }
    return rect;
}

LONG TimeLines::scaleBandHeight() const
{
    IAScale* scale = m_props.scale.get();
    if (!scale)
        return 0;
    VARIANT_BOOL visible = VARIANT_FALSE;
    scale->get_Visible(&visible);
    if (visible == VARIANT_FALSE)
        return 0;
    // A host may put a scale object of another origin; it has the default height.
    const model::Scale* own = nuv::com::implementationOf<model::Scale>(scale);
    return own ? own->height() : 24;
}

LONG TimeLines::hScrollHeight() const
{
    LONG width = 16;
    ScrollVisibleType visible = vtAuto;
    if (IAScrollBarOptions* options = m_props.hScroll.get()) {
        options->get_Width(&width);
        options->get_Visible(&visible);
    }
    return g::hScrollHeight(m_props.scrollVisible != VARIANT_FALSE, width, visible, viewRange());
}

RECT TimeLines::linesRegion() const
{
    RECT rect = layoutRect();
    rect.top += scaleBandHeight();
    rect.bottom -= hScrollHeight();
    if (m_view.vScrollBar().exists())
        rect.right -= g::kVScrollWidth;
    return rect;
}

g::ViewRange TimeLines::viewRange() const { return m_view.range(); }

g::TimeAxis TimeLines::timeAxis(LONG left, LONG right) const
{
    return {left, right, m_props.headerLen, g::bodyInset(m_props.borderStyle)};
}

LONG TimeLines::posToX(LONG left, LONG right, LONG pos, bool clamp) const
{
    return m_view.posToX(left, right, pos, clamp);
}

LONG TimeLines::xToPos(LONG left, LONG right, LONG x, bool clamp) const
{
    return m_view.xToPos(left, right, x, clamp);
}

LONG TimeLines::posLenToPixels(LONG left, LONG right, LONG length) const
{
    return m_view.posLenToPixels(left, right, length);
}

// ---- ControlContext ----

LONG TimeLines::timeAxisWidth() const
{
    const SIZE size = clientSize();
    return g::saturate(size.cx - g::bodyLeft(0, m_props.headerLen, g::bodyInset(m_props.borderStyle)));
}

LONG TimeLines::posToX(LONG left, LONG right, LONG pos) const { return posToX(left, right, pos, false); }

// ---- vertical layout ----

g::LineStack TimeLines::lineStack(std::vector<LONG>& heights) const
{
    heights.clear();
    heights.reserve(m_lines.lines().size());
    for (const auto& line : m_lines.lines())
        heights.push_back(line ? line->state().height : 0);
    return {heights, m_props.fixedLines, m_view.verticalScrollOffset()};
}

g::LineRange TimeLines::visibleLineRange() const
{
    std::vector<LONG> heights;
    const g::LineStack stack = lineStack(heights);
    const RECT rect = layoutRect();
    return g::visibleLineRange(stack, int64_t(rect.bottom) - rect.top, scaleBandHeight(), hScrollHeight());
}

void TimeLines::viewMoved() { markVisibleLinesDirty(); }

void TimeLines::markVisibleLinesDirty()
{
    const g::LineRange range = visibleLineRange();
    m_lines.markDirty(range.first, range.end);
}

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
