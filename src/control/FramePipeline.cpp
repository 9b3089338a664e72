#include "control/FramePipeline.h"

#include "control/LineCollection.h"
#include "control/TimelineView.h"
#include "model/Line.h"
#include "platform/gfx/Canvas.h"
#include "render/LineDrawer.h"

#include <algorithm>
#include <limits>

namespace nuv::control {

namespace {

int clampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min() / 2,
                                                 std::numeric_limits<int>::max() / 2));
}

}  // namespace

FramePipeline::FramePipeline(FrameHost& host, const LineCollection& lines, TimelineView& view)
    : m_host(host), m_lines(lines), m_view(view)
{
    m_waveImages = [this](model::Selection& selection, const render::WaveImageRequest& request) {
        return waveImageOf(selection, request);
    };
}

// ---- asking for frames ----

void FramePipeline::refresh()
{
    WindowSite* site = m_host.site();
    if (!site || m_paintDisabled)
        return;
    // A frame may call the host (the caption font notice), which may release
    // the control there; it goes only once the frame is presented.
    const ComPtr<IUnknown> keepAlive = m_host.keepAlive();
    if (!site->isInPlaceActive()) {
        site->invalidate();
        return;
    }
    if (!m_moveCursorMode && m_snapshot) {
        // Frozen: the saved picture stays on screen, with the drag feedback
        // over it while a drag shows one.
        presentDragFeedback();
        return;
    }
    if (renderFrame()) {
        presentFrame(*m_frame);
        if (m_moveCursorMode && m_snapshot)
            recaptureSnapshot();  // the move cursor restores columns from what is on screen
    }
}

void FramePipeline::invalidate()
{
    WindowSite* site = m_host.site();
    if (site && !m_paintDisabled)
        site->invalidate();
}

void FramePipeline::onDraw()
{
    WindowSite* site = m_host.site();
    if (!site || m_paintDisabled || !site->isInPlaceActive())
        return;
    if (m_snapshot && !m_moveCursorMode) {
        presentFrame(m_snapshot->saved());
        return;
    }
    refresh();
}

bool FramePipeline::renderFrame()
{
    WindowSite* site = m_host.site();
    if (!site || m_paintDisabled)
        return false;
    const SIZE size = site->clientSize();
    if (!m_frame || m_frame->width() != size.cx || m_frame->height() != size.cy) {
        m_frame.reset();  // the old frame's memory goes before the new one is asked for
        m_frame = gfx::Surface::create(size.cx, size.cy);
    }
    if (!m_frame)
        return false;  // a size whose surface is refused: no frame
    m_host.composeFrame(*m_frame);
    return true;
}

void FramePipeline::presentFrame(const gfx::Surface& frame) { presentChanged(frame, frame.bounds()); }

void FramePipeline::presentChanged(const gfx::Surface& picture, const gfx::Rect& changed)
{
    picture.flush();
    if (WindowSite* site = m_host.site())
        site->presentRect(FrameView{picture.data(), picture.width(), picture.height(), picture.stride()},
                          RECT{changed.left, changed.top, changed.right, changed.bottom});
}

void FramePipeline::siteChanged()
{
    m_snapshot.reset();
    m_lineCaches.clear();  // pictures of another window; a new one starts without
    m_surfacesStale = true;
}

// ---- freezing ----

void FramePipeline::beginUpdate()
{
    WindowSite* site = m_host.site();
    if (!site)
        return;
    if (++m_updateCounter != 1)
        return;
    // The snapshot is what the window shows now: the last frame presented,
    // or a fresh rendering when there is none of the current size.
    const SIZE size = site->clientSize();
    if (!m_frame || m_frame->width() != size.cx || m_frame->height() != size.cy)
        renderFrame();
    m_snapshot = m_frame ? render::UpdateSnapshot::capture(*m_frame) : nullptr;
    m_cursorOverlay.reset();
}

void FramePipeline::endUpdate()
{
    if (!m_host.site())
        return;
    if (--m_updateCounter != 0)
        return;
    m_snapshot.reset();
    refresh();
}

// ---- drag feedback over the frozen picture ----

void FramePipeline::presentDragFeedback()
{
    std::vector<gfx::Rect> changed;
    if (m_dragFeedback.active()) {
        const render::DragFeedbackLook look = m_host.dragFeedbackLook();
        changed = m_cursorOverlay.showFeedback(*m_snapshot, [&](gfx::Canvas& canvas) {
            return render::drawDragFeedback(canvas, m_cursorFrame, m_dragFeedback, look);
        });
        const std::optional<CursorId> pointer = render::dragPointerCursor(m_dragFeedback);
        if (pointer && pointer != m_dragPointer)
            m_host.showCursor(*pointer);
        m_dragPointer = pointer;
    } else {
        // No feedback to show: the frozen picture as it was frozen.
        changed = m_cursorOverlay.clear(*m_snapshot);
        m_dragPointer.reset();
    }
    if (!changed.empty())
        if (gfx::Surface* work = m_snapshot->work())
            for (const gfx::Rect& rect : changed)
                presentChanged(*work, rect);
}

// ---- the move cursor ----
//
// A play-head drawn over the frozen picture, so that a step presents two
// one-pixel columns instead of a frame.  BeginMoveCursor freezes the
// picture, each step draws the new column on the snapshot's work surface
// and restores the old one from saved, EndMoveCursor thaws.
//
// The picture is frozen afresh whenever the window's size or the view
// changes, and when the cursor runs off the right edge, which first pages
// the view.  A frame rendered while the mode is on becomes the frozen
// picture, so a restored column never brings back stale pixels.

void FramePipeline::beginMoveCursor()
{
    if (m_moveCursorMode)
        return;
    m_moveCursorMode = true;
    beginUpdate();
    recordMoveCursorFreeze();
}

void FramePipeline::endMoveCursor()
{
    if (!m_moveCursorMode)
        return;
    m_moveCursorMode = false;
    endUpdate();
}

void FramePipeline::recordMoveCursorFreeze()
{
    const SIZE size = m_host.clientSize();
    m_moveCursorRect = RECT{0, 0, size.cx, size.cy};
    m_moveCursorStartView = m_view.startView();
    m_moveCursorEndView = m_view.endView();
}

void FramePipeline::recaptureSnapshot()
{
    if (m_snapshot && m_frame)
        m_snapshot = render::UpdateSnapshot::capture(*m_frame);
    m_cursorOverlay.reset();
}

void FramePipeline::refreezeMoveCursor()
{
    WindowSite* site = m_host.site();
    if (site && site->isInPlaceActive() && renderFrame()) {
        presentFrame(*m_frame);
        recaptureSnapshot();
    }
    recordMoveCursorFreeze();
}

void FramePipeline::drawMoveCursor(LONG pos)
{
    WindowSite* site = m_host.site();
    if (!m_moveCursorMode || !site || m_paintDisabled)
        return;
    // Paging calls the host (ViewRangeChange), which may release the control.
    const ComPtr<IUnknown> keepAlive = m_host.keepAlive();

    const SIZE size = site->clientSize();
    const RECT& recorded = m_moveCursorRect;
    if (recorded.right != size.cx || recorded.bottom != size.cy || recorded.left != 0 || recorded.top != 0 ||
        m_view.startView() != m_moveCursorStartView || m_view.endView() != m_moveCursorEndView)
        refreezeMoveCursor();
    if (m_view.pageForMoveCursor(pos))
        refreezeMoveCursor();

    if (m_snapshot && site->isInPlaceActive()) {
        const render::MoveCursorGeometry geometry = m_host.moveCursorGeometry(size);
        const render::MoveCursorLine line = m_host.moveCursorLine(geometry);
        const std::vector<gfx::Rect> changed =
            m_cursorOverlay.moveCursor(*m_snapshot, geometry.visibleColumn(pos), line);
        if (gfx::Surface* work = changed.empty() ? nullptr : m_snapshot->work())
            for (const gfx::Rect& rect : changed)
                presentChanged(*work, rect);
    }
    m_moveCursorPos = pos;
}

// ---- the line pictures ----

void FramePipeline::drawLines(gfx::Canvas& frameCanvas, const LinesLayer& layer)
{
    // Line rectangles are kept in lines-region coordinates (the region's
    // top-left corner is 0, 0), as hit testing and the stored rectangles use them.
    const gfx::Rect& region = layer.region;
    const LONG scaleHeight = layer.scaleHeight;
    const int width = region.width();
    const int height = region.height();
    m_surfacesStale = false;
    if (width <= 0 || height <= 0)
        return;
    const gfx::Rect regionBounds{0, 0, width, height};

    const render::LineLook& look = layer.look;
    if (look.bodyLeft(0) != m_bodyOriginCache) {
        m_bodyOriginCache = look.bodyLeft(0);
        m_lines.markAllDirty();
    }

    const geometry::LineStack& stack = layer.stack;
    const std::span<const LONG> heights = stack.heights;
    const size_t fixedCount = stack.fixedCount();
    const model::LineLayoutBounds bounds{scaleHeight, clampToInt(int64_t(height) + scaleHeight + layer.hScroll),
                                         layer.hScroll};
    const bool cacheEnabled = m_lineCacheEnabled;
    const gfx::Rect savedClip = frameCanvas.clip();
    frameCanvas.setClip(region);
    m_lineCaches.beginFrame();
    m_waveImageCache.beginFrame();

    auto place = [&](size_t index, int64_t top, bool onlyWhenVisible) {
        model::Line* line = m_lines.lines()[index].get();
        const gfx::Rect rect{0, clampToInt(top), width, clampToInt(top + heights[index])};
        if (!line || line->beingDestroyed()) {
            // Its place shows the background: the frame keeps no older pixels there.
            frameCanvas.fillRect(rect.translated(region.left, region.top), layer.backColour);
            return;
        }
        line->setLineRect(RECT{rect.left, rect.top + scaleHeight, rect.right, rect.bottom + scaleHeight}, bounds);
        const gfx::Rect visible = rect.intersected(regionBounds);
        if ((onlyWhenVisible && !layer.visible.contains(index)) || visible.empty()) {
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
