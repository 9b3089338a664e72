// The composition of one complete frame of the control, off-screen in
// layer order — background and outer frame, the control caption, the scroll
// bars, the lines (non-fixed, then fixed), the scale, the markers and
// cursors, and the outer frame again — and laid out on the way: the frame
// applies the scroll bars' positions to the view and to the vertical offset
// and stores every line's rectangle for hit testing.
//
// Runs on the UI thread.  The host is called from inside a frame only by
// the default caption font's property-change notice and by ViewRangeChange
// when the horizontal bar moved the view.
#include "automation/TimeLines.h"

#include "automation/TimeLinesEvents.h"
#include "model/Line.h"
#include "model/Scale.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Surface.h"
#include "render/Colors.h"
#include "render/ControlCaption.h"
#include "render/Fonts.h"
#include "render/LineDrawer.h"
#include "render/Primitives.h"

#include <algorithm>
#include <limits>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

namespace g = geometry;

// The frame limits a host reads in the public header are the surface's.
static_assert(gfx::Surface::kMaxSide == kMaxFrameSide && gfx::Surface::kMaxBytes == kMaxFrameBytes);

namespace {

gfx::Rect rectOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

int clampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min() / 2,
                                                 std::numeric_limits<int>::max() / 2));
}

}  // namespace

render::LineLook TimeLines::lineLook() const
{
    render::LineLook look;
    look.borderStyle = m_props.borderStyle;
    look.headerLen = m_props.headerLen;
    look.edges = {render::argbFromOleColor(m_props.highlightColor), render::argbFromOleColor(m_props.shadowColor)};
    look.captionFont = render::fontSpecOf(m_props.captionFont);
    look.scaleHeight = m_frames.scaleHeight();
    look.selectedIndex = m_lines.selectedIndex();
    look.levelTick = m_props.levelTick != VARIANT_FALSE;
    look.gradient = m_props.gradient != VARIANT_FALSE;
    look.envelope = m_props.envelope != VARIANT_FALSE;
    look.chamfer = m_props.chamfer;
    look.lineType = m_props.lineType;
    look.envelopeType = m_props.envelopeType;
    look.startView = m_view.startView();
    look.endView = m_view.endView();
    look.systemColours = render::systemColourDigest();
    return look;
}

void TimeLines::ensureDefaultCaptionFont()
{
    if (m_props.captionFont)
        return;
    LOGFONTW logFont{};
    logFont.lfHeight = -MulDiv(7, kDpi, 72);
    logFont.lfWeight = 400;
    std::char_traits<char16_t>::copy(logFont.lfFaceName, u"Small Fonts", 12);
    m_props.captionFont = CreateFontIndirectW(&logFont);
    m_props.ownsCaptionFont = m_props.captionFont != nullptr;
    if (m_props.captionFont)
        m_sinks->notifyPropertyChanged(6);  // CaptionFont
}

bool TimeLines::renderFrame() { return m_frames.renderFrame(); }

void TimeLines::composeFrame(gfx::Surface& frame)
{
    ensureDefaultCaptionFont();

    gfx::Canvas canvas(frame);
    const gfx::Rect client = frame.bounds();
    const render::BoxEdges edges{render::argbFromOleColor(m_props.highlightColor),
                                 render::argbFromOleColor(m_props.shadowColor)};
    const gfx::Argb borderColour = render::argbFromOleColor(m_props.borderColor);
    const gfx::Argb backColour = render::argbFromOleColor(m_props.backColor);

    // Layout first: the frame rectangle inside the outer frame, the scale
    // band, the bars (the view follows the horizontal one) and so the lines
    // region.  Drawing then follows the layer order.
    const gfx::Rect area = rectOf(layoutRect());
    const LONG scaleHeight = scaleBandHeight();
    m_frames.storeScaleHeight(scaleHeight);
    const LONG hScroll = hScrollHeight();
    const int linesRight = applyVScrollLayout() ? area.right - g::kVScrollWidth : area.right;
    layoutHScrollBar(area, linesRight, hScroll);
    const gfx::Rect region{area.left, clampToInt(int64_t(area.top) + scaleHeight), linesRight,
                           clampToInt(int64_t(area.bottom) - hScroll)};
    std::vector<LONG> heights;
    const int64_t total = g::totalLinesHeight(lineStack(heights));
    // The part of the region the lines cover is painted by them; the
    // background goes everywhere else.
    const gfx::Rect covered{region.left, region.top, region.right,
                            clampToInt(std::min<int64_t>(int64_t(region.top) + total, region.bottom))};

    render::fillAround(canvas, client, covered, backColour);
    render::drawBox(canvas, client, m_props.borderStyle, borderColour, std::nullopt, edges);
    render::drawControlCaption(canvas, area, m_props.caption, render::argbFromOleColor(0x80000000 | COLOR_BTNTEXT),
                               backColour);
    drawScrollBars(canvas);

    drawLines(canvas, region, scaleHeight, hScroll, backColour);

    if (auto* scale = nuv::com::implementationOf<model::Scale>(m_props.scale.get()); scale && scaleHeight > 0)
        scale->setRect(RECT{area.left, area.top, linesRight, area.top + scaleHeight});
    if (scaleHeight > 0)
        drawScaleBand(canvas, {area.left, area.top, linesRight, clampToInt(int64_t(area.top) + scaleHeight)});
    else
        m_pointer.zoomButtons().shown = false;
    switch (m_props.cursorType) {
    case scsScale: m_frames.storeCursorBottom(area.top + scaleHeight); break;
    case scsFull: m_frames.storeCursorBottom(area.bottom - hScroll); break;
    default: m_frames.storeCursorBottom(std::numeric_limits<LONG>::min()); break;  // no vertical lines
    }
    // Over the scale: the markers, the scale cursor, the edit guides and the end marker.
    drawCursorLayers(canvas, area, linesRight, scaleHeight, hScroll);

    render::drawBox(canvas, client, m_props.borderStyle, borderColour, std::nullopt, edges);
}

void TimeLines::layoutHScrollBar(const gfx::Rect& area, int linesRight, LONG height)
{
    applyHScrollPosition();
    if (height == 0) {
        if (m_props.scrollVisible == VARIANT_FALSE) {
            if (m_view.hScrollBar().exists() && m_pointer.hScrollInput().hold() != render::ScrollBarHold::none)
                m_pointer.stopScrollRepeats();
            m_view.hScrollBar().destroy();
        } else {
            m_view.hScrollBar().setRect(RECT{});  // kept but not shown: nothing to hit
        }
        m_pointer.hScrollInput().reset();
        return;
    }
    if (!m_view.hScrollBar().exists()) {
        m_view.hScrollBar().create();
        m_view.hScrollBar().setRange(g::hScrollRange(viewRange()));
        m_view.hScrollBar().setPosition(g::hScrollPosition(viewRange()));
    }
    m_view.hScrollBar().setRect(RECT{area.left, area.bottom - height, linesRight, area.bottom});
    // A dragged thumb sets the position here, which the next frame applies to the view.
    m_pointer.hScrollInput().layout(m_view.hScrollBar(), m_props.borderStyle == bsRaised);
}

void TimeLines::drawLines(gfx::Canvas& frameCanvas, const gfx::Rect& region, LONG scaleHeight, LONG hScroll,
                          gfx::Argb backColour)
{
    std::vector<LONG> heights;
    m_frames.drawLines(frameCanvas, LinesLayer{region, scaleHeight, hScroll, backColour, lineLook(), lineStack(heights),
                                               visibleLineRange()});
}

}  // namespace nuv::automation
