// The paint pipeline's entry points: Refresh and invalidate, the frozen
// picture of BeginUpdate/EndUpdate, the header width, the frame handed to the
// site, and the progress machinery that brackets background wave building.
#include "control/TimeLines.h"

#include "control/TimeLinesEvents.h"
#include "model/Line.h"
#include "model/Selection.h"
#include "platform/gfx/Canvas.h"
#include "render/Colors.h"
#include "render/Fonts.h"
#include "render/LineLook.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>

namespace nuv::control {

BorderStyle TimeLines::headerBoxStyle() const { return render::headerBoxStyle(m_state.borderStyle); }

BorderStyle TimeLines::bodyBoxStyle() const { return render::bodyBoxStyle(m_state.borderStyle); }

// ---- Refresh and invalidate ----

void TimeLines::refresh()
{
    WindowSite* site = m_site;
    if (!site || m_state.paintDisabled)
        return;
    // A frame may call the host (the caption font notice), which may release
    // the control there; it goes only once the frame is presented.
    const ComPtr<IUnknown> keepAlive(static_cast<IATimeLines*>(this));
    if (!site->isInPlaceActive()) {
        site->invalidate();
        return;
    }
    if (!m_state.moveCursorMode && m_snapshot) {
        // Frozen: the saved picture stays on screen, with the drag feedback
        // over it while a drag shows one.
        presentDragFeedback();
        return;
    }
    if (renderFrame()) {
        presentFrame(*m_frame);
        if (m_state.moveCursorMode && m_snapshot)
            recaptureSnapshot();  // the move cursor restores columns from what is on screen
    }
}

void TimeLines::invalidate()
{
    WindowSite* site = m_site;
    if (site && !m_state.paintDisabled)
        site->invalidate();
}

void TimeLines::onDraw()
{
    WindowSite* site = m_site;
    if (!site || m_state.paintDisabled || !site->isInPlaceActive())
        return;
    if (m_snapshot && !m_state.moveCursorMode) {
        presentFrame(m_snapshot->saved());
        return;
    }
    refresh();
}

void TimeLines::presentFrame(const gfx::Surface& frame) { presentChanged(frame, frame.bounds()); }

void TimeLines::presentChanged(const gfx::Surface& picture, const gfx::Rect& changed)
{
    picture.flush();
    if (WindowSite* site = m_site)
        site->presentRect(FrameView{picture.data(), picture.width(), picture.height(), picture.stride()},
                          RECT{changed.left, changed.top, changed.right, changed.bottom});
}

void TimeLines::autoScrollStep(LONG delta)
{
    {
        if (!m_view.vScrollBar().exists())
            return;
        m_view.vScrollBar().step(delta);
    }
    refresh();  // the frame reads the new position into the vertical offset
}

// ---- freezing ----

void TimeLines::beginUpdate()
{
    WindowSite* site = m_site;
    if (!site)
        return;
    if (++m_state.updateCounter != 1)
        return;
    // The snapshot is what the window shows now: the last frame presented,
    // or a fresh rendering when there is none of the current size.
    const SIZE size = site->clientSize();
    if (!m_frame || m_frame->width() != size.cx || m_frame->height() != size.cy)
        renderFrame();
    m_snapshot = m_frame ? render::UpdateSnapshot::capture(*m_frame) : nullptr;
    m_cursorOverlay.reset();
}

void TimeLines::endUpdate()
{
    if (!m_site)
        return;
    if (--m_state.updateCounter != 0)
        return;
    m_snapshot.reset();
    refresh();
}

HRESULT TimeLines::BeginUpdate()
{
    return onUiThread([&] {
        beginUpdate();
        return S_OK;
    });
}

HRESULT TimeLines::EndUpdate()
{
    return onUiThread([&] {
        endUpdate();
        return S_OK;
    });
}

// ---- header width ----

void TimeLines::recalcHeaderWidth()
{
    WindowSite* site = m_site;
    if (!site || !site->isInPlaceActive() || !m_state.captionFont) {
        m_state.headerLen = 62;
        return;
    }
    const gfx::FontDescription font = render::fontSpecOf(m_state.captionFont);
    LONG widest = 43;
    for (const ComPtr<model::Line>& line : m_lines.lines()) {
        if (!line)
            continue;
        BSTR caption = nullptr;
        if (SUCCEEDED(line->get_Caption(&caption))) {
            const std::u16string_view text(caption ? caption : u"", SysStringLen(caption));
            widest = std::max<LONG>(widest, gfx::TextEngine::instance().measure(font, text).width);
            SysFreeString(caption);
        }
    }
    const LONG headerLen = widest + 19 + (m_state.levelTick != VARIANT_FALSE ? 10 : 0);
    if (headerLen != m_state.headerLen)
        markAllLinesDirty();  // the body origin moved
    m_state.headerLen = headerLen;
    refresh();
}

// ---- the frames that bracket the drawing jobs (DrawingJobs) ----

void TimeLines::startDrawing() { m_jobs.start(); }

void TimeLines::endDrawing() { m_jobs.end(); }

void TimeLines::drawingFrame(bool finished)
{
    // The frame may call the host, which may release the control there.
    const ComPtr<IUnknown> keepAlive(static_cast<IATimeLines*>(this));
    if (!finished) {
        m_state.lineCacheEnabled = false;
        refresh();
        return;
    }
    // One frame with every wave image rebuilt from the finished peaks.
    setWaveDirty(true);
    refresh();
    setWaveDirty(false);
    m_state.lineCacheEnabled = true;
}

void TimeLines::lineCachesFollowJobs(bool finished) { m_state.lineCacheEnabled = finished; }

void TimeLines::setWaveDirty(bool dirty)
{
    for (const ComPtr<model::Line>& line : m_lines.lines())
        if (line)
            for (const ComPtr<model::Selection>& selection : line->selections())
                if (selection)
                    selection->state().waveDirty = dirty;
}

LONG TimeLines::selectionsProgress() const
{
    int64_t sum = 0;
    int64_t known = 0;
    for (const ComPtr<model::Line>& line : m_lines.lines()) {
        if (!line)
            continue;
        for (const ComPtr<model::Selection>& selection : line->selections()) {
            if (!selection)
                continue;
            const LONG progress = selection->state().peakPercent.load();
            if (progress != -1) {
                sum += progress;
                ++known;
            }
        }
    }
    return known ? static_cast<LONG>(sum / known) : 100;
}

void TimeLines::updatePercent() { m_jobs.setPercent(selectionsProgress()); }

void TimeLines::progressFrame() { refresh(); }

}  // namespace nuv::control
