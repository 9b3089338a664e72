// The paint members: Refresh, invalidate and the frozen picture of
// BeginUpdate/EndUpdate forward to the frame pipeline; the header width,
// the auto-scroll step and the frames and progress that bracket background
// wave building are the control's.
#include "automation/TimeLines.h"

#include "automation/TimeLinesEvents.h"
#include "model/Line.h"
#include "model/Selection.h"
#include "platform/gfx/Canvas.h"
#include "render/Colors.h"
#include "render/Fonts.h"
#include "render/LineLook.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

BorderStyle TimeLines::headerBoxStyle() const { return render::headerBoxStyle(m_props.borderStyle); }

BorderStyle TimeLines::bodyBoxStyle() const { return render::bodyBoxStyle(m_props.borderStyle); }

// ---- Refresh and invalidate ----

void TimeLines::refresh()
{
    if (!m_inMember)
        refreshMixdownSnapshot();  // an edit is heard at once, painted or not
    m_frames.refresh();
}

void TimeLines::invalidate()
{
    if (!m_inMember)
        refreshMixdownSnapshot();
    m_frames.invalidate();
}

void TimeLines::onDraw() { m_frames.onDraw(); }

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

void TimeLines::beginUpdate() { m_frames.beginUpdate(); }

void TimeLines::endUpdate() { m_frames.endUpdate(); }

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
    if (!site || !site->isInPlaceActive() || !m_props.captionFont) {
        m_props.headerLen = 62;
        return;
    }
    const gfx::FontDescription font = render::fontSpecOf(m_props.captionFont);
    LONG widest = 43;
    for (const ComPtr<model::Line>& line : m_lines.lines()) {
        if (!line)
            continue;
        Bstr caption;
        if (SUCCEEDED(line->get_Caption(caption.put()))) {
            const std::u16string_view text(caption.get() ? caption.get() : u"", caption.length());
            widest = std::max<LONG>(widest, gfx::TextEngine::instance().measure(font, text).width);
        }
    }
    const LONG headerLen = widest + 19 + (m_props.levelTick != VARIANT_FALSE ? 10 : 0);
    if (headerLen != m_props.headerLen)
        markAllLinesDirty();  // the body origin moved
    m_props.headerLen = headerLen;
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
        m_frames.enableLineCache(false);
        refresh();
        return;
    }
    // One frame with every wave image rebuilt from the finished peaks.
    setWaveDirty(true);
    refresh();
    setWaveDirty(false);
    m_frames.enableLineCache(true);
}

void TimeLines::lineCachesFollowJobs(bool finished) { m_frames.enableLineCache(finished); }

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

}  // namespace nuv::automation
