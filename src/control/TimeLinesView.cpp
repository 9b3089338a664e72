// The range, the view, zooming and the position/pixel mapping of the control.
// The arithmetic lives in ViewGeometry; this file feeds it the control's
// state and applies the results, then raises the events and repaints.
#include "control/TimeLines.h"

#include "model/Line.h"
#include "model/PropertyHelpers.h"
#include "model/Scale.h"


namespace nuv::control {

using model::writeOut;

namespace g = geometry;

// ---- window and layout ----

SIZE TimeLines::clientSize() const
{
    // While there is a site, its size is the answer and is also remembered, so a call made without
    // a site still gets the last width and height seen.
    if (WindowSite* site = this->site()) {
        const SIZE size = site->clientSize();
        m_knownClientWidth.store(size.cx, std::memory_order_relaxed);
        m_knownClientHeight.store(size.cy, std::memory_order_relaxed);
        return size;
    }
    return SIZE{m_knownClientWidth.load(std::memory_order_relaxed), m_knownClientHeight.load(std::memory_order_relaxed)};
}

// The client area less one pixel on each side for every border style but bsNone: 200 by 100 gives
// 1, 1, 199, 99. A bordered window of size 0 gives an inverted rectangle, so heights taken from it
// can be negative.
RECT TimeLines::layoutRect() const
{
    const SIZE size = clientSize();
    RECT rect{0, 0, size.cx, size.cy};
    if (m_state.borderStyle != bsNone) {
        rect.left += 1;
        rect.top += 1;
        rect.right -= 1;
        rect.bottom -= 1;
    }
    return rect;
}

LONG TimeLines::scaleBandHeight() const
{
    IAScale* scale = m_state.scale.get();
    if (!scale)
        return 0;
    // Starts as hidden, so a getter that fails without writing leaves no band.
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
    // Width 16 and vtAuto stand when there is no options object or a getter writes nothing.
    LONG width = 16;
    ScrollVisibleType visible = vtAuto;
    if (IAScrollBarOptions* options = m_state.hScroll.get()) {
        options->get_Width(&width);
        options->get_Visible(&visible);
    }
    return g::hScrollHeight(m_state.scrollVisible != VARIANT_FALSE, width, visible, viewRange());
}

// The right edge depends on whether the vertical bar exists at this moment, so the result can
// change once applyVScrollLayout has created or destroyed it.
RECT TimeLines::linesRegion() const
{
    RECT rect = layoutRect();
    rect.top += scaleBandHeight();
    rect.bottom -= hScrollHeight();
    if (m_vScrollBar.exists())
        rect.right -= g::kVScrollWidth;
    return rect;
}

g::ViewRange TimeLines::viewRange() const
{
    return {m_state.minPos, m_state.maxPos, m_state.startView, m_state.endView};
}

// Every position/pixel mapping below builds its axis here, so header width and border inset enter
// them all in the same way. left and right are the edges of the rectangle being mapped, in the
// caller's coordinates.
g::TimeAxis TimeLines::timeAxis(LONG left, LONG right) const
{
    return {left, right, m_state.headerLen, g::bodyInset(m_state.borderStyle)};
}

LONG TimeLines::posToX(LONG left, LONG right, LONG pos, bool clamp) const
{
    return g::posToX(timeAxis(left, right), viewRange(), pos, clamp);
}

LONG TimeLines::xToPos(LONG left, LONG right, LONG x, bool clamp) const
{
    return g::xToPos(timeAxis(left, right), viewRange(), x, clamp);
}

LONG TimeLines::posLenToPixels(LONG left, LONG right, LONG length) const
{
    return g::posLenToPixels(timeAxis(left, right), viewRange(), length);
}

// ---- ControlContext ----

LONG TimeLines::timeAxisWidth() const
{
    const SIZE size = clientSize();
    // Only the left side is taken off: the width runs from the start of the body to the client's
    // right edge.
    return g::saturate(size.cx - g::bodyLeft(0, m_state.headerLen, g::bodyInset(m_state.borderStyle)));
}

// The form without a clamp argument asks for no clamping.
LONG TimeLines::posToX(LONG left, LONG right, LONG pos) const { return posToX(left, right, pos, false); }

// ---- vertical layout ----

g::LineStack TimeLines::lineStack(std::vector<LONG>& heights) const
{
    // The caller owns the vector and keeps it alive for as long as it uses the stack built from
    // it.
    heights.clear();
    heights.reserve(m_lines.lines().size());
    // A null line still gets an entry, of height 0, so that indexes in the stack match those in
    // the line list.
    for (const auto& line : m_lines.lines())
        heights.push_back(line ? line->state().height : 0);
    return {heights, m_state.fixedLines, m_state.verticalScrollOffset};
}

g::LineRange TimeLines::visibleLineRange() const
{
    std::vector<LONG> heights;
    const g::LineStack stack = lineStack(heights);
    const RECT rect = layoutRect();
    return g::visibleLineRange(stack, int64_t(rect.bottom) - rect.top, scaleBandHeight(), hScrollHeight());
}

void TimeLines::markVisibleLinesDirty()
{
    // The range follows from the current scroll offset, heights and bar layout, so those must be
    // up to date before lines are marked.
    const g::LineRange range = visibleLineRange();
    m_lines.markDirty(range.first, range.end);
}

// ---- view changes ----

void TimeLines::resetHScrollRange()
{
    // Renews the range only; setView also moves the thumb.
    if (m_hScrollBar.exists())
        m_hScrollBar.setRange(g::hScrollRange(viewRange()));
}

void TimeLines::setView(int64_t start, int64_t end)
{
    // The shortest span allowed depends on the pixels available and the frame rate, so the same
    // request can give another view after a resize.
    const double span =
        g::minimumSpan(m_state.fullZoom != VARIANT_FALSE, timeAxisWidth(), m_state.recalcFramerate);
    const g::ViewRange view = g::applyViewRange(viewRange(), {start, end}, span);
    m_state.startView = view.startView;
    m_state.endView = view.endView;
    // The range goes in before the position, which is a place within it.
    if (m_hScrollBar.exists()) {
        m_hScrollBar.setRange(g::hScrollRange(view));
        m_hScrollBar.setPosition(g::hScrollPosition(view));
    }
    // Must follow the storing of the view: the visible lines depend on the height of the
    // horizontal bar, which is worked out from the view range.
    markVisibleLinesDirty();
    // Fired whether or not the view changed; the caller (or the host's handler) repaints.
    m_events.fireViewRangeChange();
}

void TimeLines::zoom(ZoomMode mode)
{
    const ComPtr<IATimeLines> keepAlive(this);  // a handler may release the control
    // Held across the call: a handler of ViewRangeChange may replace the scale.
    const ComPtr<IAScale> scale = m_state.scale;
    // Without a scale no mode zooms, not even out and full, which read nothing from it.
    if (!scale)
        return;
    const g::ViewRange view = viewRange();
    g::ViewRequest target{};
    switch (mode) {
    // Zooming in aims at the scale's selection; the other two modes need only the current view.
    case ZoomMode::in: {
        LONG start = 0;
        LONG end = 0;
        scale->get_StartSelect(&start);
        scale->get_EndSelect(&end);
        target = g::zoomInTarget(view, start, end);
        break;
    }
    case ZoomMode::out:
        target = g::zoomOutTarget(view);
        break;
    case ZoomMode::full:
        target = g::zoomFullTarget(view);
        break;
    }
    setView(target.start, target.end);
    // Set after the event and before the repaint, so that the frame drawn next finds it set.
    m_state.surfacesStale = true;
    refresh();
}

// True means that the view was set and ViewRangeChange fired, so drawMoveCursor has to freeze the
// picture again.
bool TimeLines::pageViewForMoveCursor(LONG pos)
{
    const auto page = g::moveCursorPage(viewRange(), pos);
    if (!page)
        return false;
    setView(page->start, page->end);
    return true;
}

// The reverse of setView: here the bar's position decides the view. The event fires only on a real
// change, and the repaint is left to the caller, who learns of the change from the result.
bool TimeLines::applyHScrollPosition()
{
    bool changed = false;
    if (!m_hScrollBar.exists())
        return false;
    const g::ViewRange view = viewRange();
    // Renewed first, so that the position read next is measured against the current range.
    m_hScrollBar.setRange(g::hScrollRange(view));
    const g::ViewRange moved = g::viewAtHScrollPosition(view, m_hScrollBar.position());
    changed = moved.startView != view.startView || moved.endView != view.endView;
    if (changed) {
        m_state.startView = moved.startView;
        m_state.endView = moved.endView;
        markVisibleLinesDirty();
    }
    // Comes last, when the new view is stored and the lines are marked; afterwards only a local is
    // read, whatever the handler did.
    if (changed)
        m_events.fireViewRangeChange();
    return changed;
}

// Decides whether the vertical bar is shown, brings it and the scroll offset in line with that,
// and returns whether it is shown.
bool TimeLines::applyVScrollLayout()
{
    ScrollVisibleType visible = vtAuto;
    if (IAScrollBarOptions* options = m_state.vScroll.get())
        options->get_Visible(&visible);
    std::vector<LONG> heights;
    const int64_t total = g::totalLinesHeight(lineStack(heights));
    const RECT layout = layoutRect();
    // The height left for lines: a layout 300 high with a band of 24 and a bar of 16 leaves 260.
    // It can be negative in a very small window.
    const int64_t available = int64_t(layout.bottom) - layout.top - hScrollHeight() - scaleBandHeight();
    if (!g::vScrollShown(visible, total, available)) {
        if (m_vScrollBar.exists()) {
            // The hold has to be looked at before the input is reset below; otherwise the repeats
            // of a held bar would go on after it is gone.
            if (m_pointer.vScrollInput().hold() != render::ScrollBarHold::none)
                m_pointer.stopScrollRepeats();
            m_vScrollBar.destroy();
            m_pointer.vScrollInput().reset();
            m_state.surfacesStale = true;
        }
        // Without a bar the lines start at the top, so no old offset may remain.
        m_state.verticalScrollOffset = 0;
        return false;
    }
    m_vScrollBar.create();
    // The bar runs beside the scale band as well as the lines, and ends above the horizontal bar.
    m_vScrollBar.setRect(RECT{layout.right - g::kVScrollWidth, layout.top, layout.right,
                              layout.bottom - hScrollHeight()});
    m_vScrollBar.setRange(g::vScrollRange(total, available));
    // A dragged thumb moves the position here, so the lines follow in this frame.
    m_pointer.vScrollInput().layout(m_vScrollBar, m_state.borderStyle == bsRaised);
    m_state.verticalScrollOffset = g::saturate(m_vScrollBar.position());
    return true;
}

bool TimeLines::scrollIntoView(const RECT& lineRect)
{
    if (!m_vScrollBar.exists())
        return false;
    // The frame stores line rectangles with the lines region starting at S.
    const LONG scale = scaleBandHeight();
    const RECT layout = layoutRect();
    const int64_t regionHeight = int64_t(layout.bottom) - layout.top - scale - hScrollHeight();
    const int64_t before = m_vScrollBar.position();
    // Taking off the band height makes the top relative to the lines region: with a band of 24, a
    // line from 64 to 104 is passed as top 40, height 40.
    const int64_t wanted = g::scrollIntoView(before, int64_t(lineRect.top) - scale,
                                             int64_t(lineRect.bottom) - lineRect.top, regionHeight);
    if (wanted == before)
        return false;
    m_vScrollBar.setPosition(wanted);
    // Read back rather than assumed, so the offset matches what the bar holds and true means that
    // it really moved. The caller repaints.
    const int64_t after = m_vScrollBar.position();
    m_state.verticalScrollOffset = g::saturate(after);
    return after != before;
}

// ---- IATimeLines ----

HRESULT TimeLines::put_MinPos(LONG newVal)
{
    return onUiThread([&] {
        // A minimum at or above the maximum is ignored and still answers S_OK: with a maximum of
        // 1000, putting 1000 changes nothing.
        if (newVal >= m_state.maxPos)
            return S_OK;
        const ComPtr<IUnknown> alive = keepAlive();  // a handler may release the control
        m_state.minPos = newVal;
        // The view opens to the whole new range. This bypasses setView, so no minimum span is
        // applied here.
        m_state.endView = m_state.maxPos;
        m_state.startView = m_state.minPos;
        markVisibleLinesDirty();
        // The local reference keeps the scale alive if a handler replaces it during the call.
        if (const ComPtr<IAScale> scale = m_state.scale)
            scale->SelectionRange(m_state.minPos, m_state.minPos);  // fires PosChange when it moves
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

// Shared by the property and extendRangeTo. A maximum at or below the minimum is ignored; an
// accepted one also collapses the scale's selection to the minimum.
void TimeLines::setMaxPos(LONG newVal)
{
    if (newVal <= m_state.minPos)
        return;
    const ComPtr<IUnknown> alive = keepAlive();  // a handler may release the control
    // The view stays; the next SetViewRange brings it back into range.
    m_state.maxPos = newVal;
    if (const ComPtr<IAScale> scale = m_state.scale)
        scale->SelectionRange(m_state.minPos, m_state.minPos);
    resetHScrollRange();
    refresh();
}

// Only ever grows the range, with all the effects of setMaxPos, including the collapsed selection
// and the repaint.
void TimeLines::extendRangeTo(LONG endPos)
{
    if (endPos > m_state.maxPos)
        setMaxPos(endPos);
}

// The quiet way to grow the range: the selection stays and nothing is repainted, so a caller who
// needs a new frame asks for it.
void TimeLines::raiseMaxPos(LONG pos)
{
    if (pos <= m_state.maxPos)
        return;
    m_state.maxPos = pos;
    resetHScrollRange();
}

HRESULT TimeLines::SetViewRange(LONG StartView, LONG EndView)
{
    return onUiThread([&] {
        // The view may be adjusted and S_OK is still returned; GetStartView and GetEndView tell
        // what was stored.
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
        *MSec = g::frameToTime(Frame, m_state.recalcFramerate);
        return S_OK;
    });
}

HRESULT TimeLines::TimeToFrame(LONG MSec, LONG* Frame)
{
    return onUiThread([&] {
        if (!Frame)
            return E_POINTER;
        *Frame = g::timeToFrame(MSec, m_state.recalcFramerate);
        return S_OK;
    });
}

// These forward to the property getters, so onUiThread is entered a second time from within the
// first.
HRESULT TimeLines::GetStartView(LONG* pVal) { return onUiThread([&] { return get_StartView(pVal); }); }

HRESULT TimeLines::GetEndView(LONG* pVal) { return onUiThread([&] { return get_EndView(pVal); }); }

HRESULT TimeLines::get_StartView(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.startView, pVal); }); }

HRESULT TimeLines::get_EndView(LONG* pVal) { return onUiThread([&] { return writeOut(m_state.endView, pVal); }); }

HRESULT TimeLines::put_FullZoom(VARIANT_BOOL newVal)
{
    return onUiThread([&] {
        // Takes effect at the next view change.
        m_state.fullZoom = newVal;
        // The view itself stays, but waveImageOf hands this flag to the wave image build.
        refresh();
        return S_OK;
    });
}

}  // namespace nuv::control
