// RenderFrame: one complete frame of the control, composed off-screen in
// layer order — background and outer frame, the control caption, the scroll
// bars, the lines (non-fixed, then fixed), the scale, the markers and
// cursors, and the outer frame again — and laid out on the way: the frame
// applies the scroll bars' positions to the view and to the vertical offset
// and stores every line's rectangle for hit testing.
//
// Runs on the UI thread.  The host is called from inside a frame only by
// the default caption font's property-change notice and by ViewRangeChange
// when the horizontal bar moved the view.
#include "control/TimeLines.h"

#include "control/TimeLinesEvents.h"
#include "model/Line.h"
#include "model/Scale.h"
#include "platform/gfx/Canvas.h"
#include "render/Colors.h"
#include "render/ControlCaption.h"
#include "render/Fonts.h"
#include "render/LineDrawer.h"
#include "render/Primitives.h"

#include <algorithm>
#include <limits>

namespace nuv::control {

namespace g = geometry;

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
    look.borderStyle = m_state.borderStyle;
    look.headerLen = m_state.headerLen;
    look.edges = {render::argbFromOleColor(m_state.highlightColor), render::argbFromOleColor(m_state.shadowColor)};
    look.captionFont = render::fontSpecOf(m_state.captionFont);
    look.scaleHeight = m_state.scaleHeight;
    look.selectedIndex = m_lines.selectedIndex();
    look.levelTick = m_state.levelTick != VARIANT_FALSE;
    look.gradient = m_state.gradient != VARIANT_FALSE;
    look.envelope = m_state.envelope != VARIANT_FALSE;
    look.chamfer = m_state.chamfer;
    look.lineType = m_state.lineType;
    look.envelopeType = m_state.envelopeType;
    look.startView = m_view.startView();
    look.endView = m_view.endView();
    look.systemColours = render::systemColourDigest();
    return look;
}

void TimeLines::ensureDefaultCaptionFont()
{
    if (m_state.captionFont)
        return;
    LOGFONTW logFont{};
    logFont.lfHeight = -MulDiv(7, kDpi, 72);
    logFont.lfWeight = 400;
    std::char_traits<char16_t>::copy(logFont.lfFaceName, u"Small Fonts", 12);
    m_state.captionFont = CreateFontIndirectW(&logFont);
    m_state.ownsCaptionFont = m_state.captionFont != nullptr;
    if (m_state.captionFont)
        m_sinks->notifyPropertyChanged(6);  // CaptionFont
}

bool TimeLines::renderFrame()
{
    WindowSite* site = m_site;
    if (!site || m_state.paintDisabled)
        return false;
    const SIZE size = site->clientSize();
    if (!m_frame || m_frame->width() != size.cx || m_frame->height() != size.cy) {
        m_frame.reset();  // the old frame's memory goes before the new one is asked for
        m_frame = gfx::Surface::create(size.cx, size.cy);
    }
    if (!m_frame)
        return false;  // a size whose surface is refused: no frame
    ensureDefaultCaptionFont();

    gfx::Canvas canvas(*m_frame);
    const gfx::Rect client = m_frame->bounds();
    const render::BoxEdges edges{render::argbFromOleColor(m_state.highlightColor),
                                 render::argbFromOleColor(m_state.shadowColor)};
    const gfx::Argb borderColour = render::argbFromOleColor(m_state.borderColor);
    const gfx::Argb backColour = render::argbFromOleColor(m_state.backColor);

    // Layout first: the frame rectangle inside the outer frame, the scale
    // band, the bars (the view follows the horizontal one) and so the lines
    // region.  Drawing then follows the layer order.
    const gfx::Rect area = rectOf(layoutRect());
    const LONG scaleHeight = scaleBandHeight();
    m_state.scaleHeight = scaleHeight;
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
    render::drawBox(canvas, client, m_state.borderStyle, borderColour, std::nullopt, edges);
    render::drawControlCaption(canvas, area, m_state.caption, render::argbFromOleColor(0x80000000 | COLOR_BTNTEXT),
                               backColour);
    drawScrollBars(canvas);

    drawLines(canvas, region, scaleHeight, hScroll, backColour);

    if (auto* scale = nuv::com::implementationOf<model::Scale>(m_state.scale.get()); scale && scaleHeight > 0)
        scale->setRect(RECT{area.left, area.top, linesRight, area.top + scaleHeight});
    if (scaleHeight > 0)
        drawScaleBand(canvas, {area.left, area.top, linesRight, clampToInt(int64_t(area.top) + scaleHeight)});
    else
        m_pointer.zoomButtons().shown = false;
    switch (m_state.cursorType) {
    case scsScale: m_state.cursorBottom = area.top + scaleHeight; break;
    case scsFull: m_state.cursorBottom = area.bottom - hScroll; break;
    default: m_state.cursorBottom = std::numeric_limits<LONG>::min(); break;  // no vertical lines
    }
    // Over the scale: the markers, the scale cursor, the edit guides and the end marker.
    drawCursorLayers(canvas, area, linesRight, scaleHeight, hScroll);

    render::drawBox(canvas, client, m_state.borderStyle, borderColour, std::nullopt, edges);
    return true;
}

void TimeLines::layoutHScrollBar(const gfx::Rect& area, int linesRight, LONG height)
{
    applyHScrollPosition();
    if (height == 0) {
        if (m_state.scrollVisible == VARIANT_FALSE) {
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
    m_pointer.hScrollInput().layout(m_view.hScrollBar(), m_state.borderStyle == bsRaised);
}

void TimeLines::drawLines(gfx::Canvas& frameCanvas, const gfx::Rect& region, LONG scaleHeight, LONG hScroll,
                          gfx::Argb backColour)
{
    // Line rectangles are kept in lines-region coordinates (the region's
    // top-left corner is 0, 0), as hit testing and the stored rectangles use them.
    const int width = region.width();
    const int height = region.height();
    m_state.surfacesStale = false;
    if (width <= 0 || height <= 0)
        return;
    const gfx::Rect regionBounds{0, 0, width, height};

    const render::LineLook look = lineLook();
    if (look.bodyLeft(0) != m_state.bodyOriginCache) {
        m_state.bodyOriginCache = look.bodyLeft(0);
        markAllLinesDirty();
    }

    std::vector<LONG> heights;
    const g::LineStack stack = lineStack(heights);
    const g::LineRange visibleRange = visibleLineRange();
    const size_t fixedCount = stack.fixedCount();
    const model::LineLayoutBounds bounds{scaleHeight, clampToInt(int64_t(height) + scaleHeight + hScroll), hScroll};
    const bool cacheEnabled = m_state.lineCacheEnabled;
    const gfx::Rect savedClip = frameCanvas.clip();
    frameCanvas.setClip(region);
    m_lineCaches.beginFrame();

    auto place = [&](size_t index, int64_t top, bool onlyWhenVisible) {
        model::Line* line = m_lines.lines()[index].get();
        const gfx::Rect rect{0, clampToInt(top), width, clampToInt(top + heights[index])};
        if (!line || line->beingDestroyed()) {
            // Its place shows the background: the frame keeps no older pixels there.
            frameCanvas.fillRect(rect.translated(region.left, region.top), backColour);
            return;
        }
        line->setLineRect(RECT{rect.left, rect.top + scaleHeight, rect.right, rect.bottom + scaleHeight}, bounds);
        const gfx::Rect visible = rect.intersected(regionBounds);
        if ((onlyWhenVisible && !visibleRange.contains(index)) || visible.empty()) {
            m_lineCaches.keepNear(line, rect, height);
            return;
        }
        // Only the selected line depends on which line is selected.
        render::LineLook lineLook = look;
        if (line->index() != look.selectedIndex)
            lineLook.selectedIndex = -1;
        const gfx::Surface* picture =
            cacheEnabled && !line->isDirty() ? m_lineCaches.reusable(line, lineLook, rect, visible) : nullptr;
        if (!picture) {
            ++m_lineRenderCount;
            if (gfx::Surface* target = m_lineCaches.beginRender(line, lineLook, rect, visible)) {
                // Drawn into the picture, whose origin is the visible part's corner.
                gfx::Canvas canvas(*target);
                RECT checkBox = render::drawLine(canvas, rect.translated(-visible.left, -visible.top), *line, lineLook,
                                                  &m_waveImages);
                if (checkBox.right > checkBox.left)
                    checkBox = {checkBox.left + visible.left, checkBox.top + visible.top, checkBox.right + visible.left,
                                checkBox.bottom + visible.top};
                line->setCheckBoxRect(checkBox);
                m_lineCaches.endRender(line, cacheEnabled);
                picture = target;
            } else {
                // No memory for a picture: straight onto the frame, every time.
                RECT checkBox =
                    render::drawLine(frameCanvas, rect.translated(region.left, region.top), *line, lineLook, &m_waveImages);
                if (checkBox.right > checkBox.left)
                    checkBox = {checkBox.left - region.left, checkBox.top - region.top, checkBox.right - region.left,
                                checkBox.bottom - region.top};
                line->setCheckBoxRect(checkBox);
                return;
            }
            if (cacheEnabled)
                line->setDirty(false);
        }
        const gfx::Rect kept = m_lineCaches.keptPart(line);
        frameCanvas.copyFrom(*picture, visible.translated(-rect.left - kept.left, -rect.top - kept.top),
                             region.left + visible.left, region.top + visible.top);
    };

    // Non-fixed lines scroll by the offset; the fixed block is drawn last,
    // unscrolled, over whatever scrolled under it.
    int64_t top = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
        if (i >= fixedCount)
            place(i, top - stack.scrollOffset, true);
        top += heights[i];
    }
    top = 0;
    for (size_t i = 0; i < fixedCount; ++i) {
        place(i, top, false);
        top += heights[i];
    }
    m_lineCaches.endFrame();
    frameCanvas.setClip(savedClip);
}

}  // namespace nuv::control
