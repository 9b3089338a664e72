#include "model/Selection.h"

#include "audio/ImportJob.h"

#include "model/Line.h"
#include "model/PropertyHelpers.h"
#include "model/UpdateGuard.h"
#include "platform/com/ColorArgb.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace nuv::model {

SelectionState::SelectionState()
{
    // The system colour is read once, at construction. With a button face of 200 per channel, face
    // + 30 gives 230 and face - 60 gives 140. The progress text takes a copy of the wave colour,
    // so it keeps this value when WaveColor is written later.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    activedColor = shiftChannels(face, 30);
    waveColor = shiftChannels(face, -60);
    waveTextColor = waveColor;
}

Selection::Selection() = default;

Selection::~Selection()
{
    // The flag goes up before stopImport waits for the import thread, which polls it; the state
    // and the tooltip are torn down only after that wait.
    setStopping();
    stopImport();
    m_state.params.clear();
    destroyToolTip();
}

// ---- membership ----

void Selection::attach(ControlContext* control, Line* line, LONG index, LONG lineIndex, SHORT envelopeType)
{
    // A window made for another control has to go while m_control still names that control. With
    // the same control it is left to rebuildToolTip at the end, which needs the new membership
    // already stored.
    if (m_control && m_control != control)
        destroyToolTip();
    if (control)
        m_uiThread.bindTo(control->uiThreadId());
    m_control = control;
    m_line = line;
    m_index = index;
    m_lineIndex = lineIndex;
    setEnvelopeType(envelopeType);
    rebuildToolTip();
}

void Selection::detach()
{
    // m_line is cleared after the control's part is done, so the import and the tooltip end with
    // both pointers still set.
    detachControl();
    m_line = nullptr;
}

void Selection::detachControl()
{
    // The import works for the control it was started in; it goes with it.
    stopImport();
    destroyToolTip();
    // Cleared last: stopImport and destroyToolTip above still run with the control in place.
    m_control = nullptr;
}

void Selection::setIndices(LONG index, LONG lineIndex)
{
    m_index = index;
    m_lineIndex = lineIndex;
}

void Selection::rescaleSamples(LONG oldRate, LONG newRate)
{
    // A zero old rate cannot be divided by, so Samples keeps its value and only the snapping below
    // runs. Otherwise the scaled length loses its fraction: 1001 units going from rate 50 to 25
    // give 500.5, stored as 500.
    if (oldRate != 0) {
        const double scaled = std::trunc(static_cast<double>(m_state.samples) *
                                         (static_cast<double>(newRate) / static_cast<double>(oldRate)));
        m_state.samples = saturateToLong(scaled);
    }
    snapEnd();
    snapStart();
}

void Selection::setLineRect(const RECT& rect)
{
    // An unchanged rectangle returns before any window work. A new one is stored before the
    // tooltip calls, because they take their geometry from it.
    if (rect.left == m_lineRect.left && rect.top == m_lineRect.top && rect.right == m_lineRect.right &&
        rect.bottom == m_lineRect.bottom)
        return;
    m_lineRect = rect;
    if (m_toolTip && rect.top != rect.bottom)
        moveToolTip();
    else
        rebuildToolTip();
}

void Selection::setEnvelopeType(SHORT type) { m_state.envelope.setType(type); }

void Selection::setEnvelopeColors(OLE_COLOR envelopeColor, OLE_COLOR tickColor)
{
    m_state.envelopeColor = com::argbFromOleColor(envelopeColor);
    m_state.tickColor = com::argbFromOleColor(tickColor);
}

void Selection::changeNotification()
{
    // A selection without a line still refreshes its control. The line is marked dirty before the
    // refresh, so drawing that follows from it finds the mark.
    if (!m_control)
        return;
    if (m_line)
        m_line->setDirty(true);
    m_control->refresh();
}

// ---- span and fades ----

double Selection::pixelSize() const
{
    if (!m_control)
        return 0.0;
    const LONG width = m_control->timeAxisWidth();
    if (width <= 0)
        return 0.0;
    // A view from 0 to 1000 on an axis 500 pixels wide gives 2 units per pixel, which makes the
    // 8-pixel snap distance 16 units. The 0.0 returned above means "no scale", and both snap
    // methods then leave the edges alone.
    return (static_cast<double>(m_control->endView()) - static_cast<double>(m_control->startView())) /
           static_cast<double>(width);
}

// The source repeats every Samples units from OpenStartPos; an edge left
// within 8 pixels of a repeat boundary moves onto it.
void Selection::snapStart()
{
    const int64_t samples = m_state.samples;
    const double u = pixelSize();
    // Samples is the divisor below, so zero must leave here.
    if (samples == 0 || u == 0.0)
        return;
    const int64_t offset = m_state.startOffset;
    const int64_t back = (samples - offset) % samples;  // to the previous boundary
    const int64_t forward = offset % samples;           // to the next one
    // With Samples 100, StartOffset 30 and 5 units per pixel, the reach is 40: the previous
    // boundary is 70 away, the next one 30, so StartPos moves forward by 30. With StartOffset 90
    // it would move back by 10 instead. The previous boundary wins when both are in reach. An
    // offset of 0 makes both distances 0, so an edge already on a boundary stays.
    if (8.0 * u > static_cast<double>(back) && back != 0) {
        m_state.startPos = saturateToLong(int64_t{m_state.startPos} - samples + offset);
        m_state.startOffset = 0;
    } else if (8.0 * u > static_cast<double>(forward) && forward != 0) {
        m_state.startPos = saturateToLong(int64_t{m_state.startPos} + offset);
        m_state.startOffset = 0;
    }
}

// The end only snaps back, onto the boundary at or below it.
void Selection::snapEnd()
{
    const int64_t samples = m_state.samples;
    const double u = pixelSize();
    if (samples == 0 || u == 0.0)
        return;
    // Boundaries are counted from the first repeat inside the clip, not from StartPos itself.
    const int64_t origin = int64_t{m_state.startPos} + m_state.startOffset;
    const int64_t span = int64_t{m_state.endPos} - origin;
    const int64_t repeats = span / samples;
    const int64_t rest = span % samples;
    // With the origin at 0, Samples 100, EndPos 230 and 4 units per pixel, the rest of 30 is below
    // 32 and the end moves to 200. Requiring at least one whole repeat keeps a clip shorter than
    // that from collapsing onto its origin.
    if (8.0 * u > static_cast<double>(rest) && repeats != 0)
        m_state.endPos = saturateToLong(origin + repeats * samples);
}

void Selection::followEnvelopeStart()
{
    // Only the start of the range changes; the other end is passed back as it was. The range is
    // held in float, which represents whole positions exactly up to 16777216 and may round larger
    // ones.
    if (m_control && m_control->envelopeMode())
        m_state.envelope.setRange(static_cast<float>(m_state.startPos), m_state.envelope.rangeEnd());
}

void Selection::followEnvelopeEnd()
{
    if (m_control && m_control->envelopeMode())
        m_state.envelope.setRange(m_state.envelope.rangeStart(), static_cast<float>(m_state.endPos));
}

void Selection::setStartPos(LONG newVal)
{
    int64_t start = newVal;
    const int64_t limit = int64_t{m_state.endPos} - m_state.fadeInLen - m_state.fadeOutLen;
    if (limit < start)
        start = limit;
    if (m_control && start < m_control->minPos())
        start = m_control->minPos();
    m_state.startPos = saturateToLong(start);
    snapStart();
    followEnvelopeStart();
    m_state.openStartPos = saturateToLong(int64_t{m_state.startPos} + m_state.startOffset);
    changeNotification();
}

void Selection::setEndPos(LONG newVal)
{
    int64_t end = newVal;
    const int64_t limit = int64_t{m_state.startPos} + m_state.fadeInLen + m_state.fadeOutLen;
    if (limit > end)
        end = limit;
    m_state.endPos = saturateToLong(end);
    // The timeline grows through the control's own property, with its rules
    // and redraw; the events it raises may make a host release this selection.
    const ComPtr<IASelection> keepAlive(this);
    if (m_control)
        m_control->extendRangeTo(m_state.endPos);
    snapEnd();
    followEnvelopeEnd();
    changeNotification();
}

namespace {

// Clamps `fade` so that start + fade + other fits the span, and never below 0.
LONG clampFade(int64_t fade, LONG other, LONG start, LONG end)
{
    if (int64_t{start} + fade + other > end)
        fade = int64_t{end} - start - other;
    if (fade < 0)
        fade = 0;
    return saturateToLong(fade);
}

}  // namespace

void Selection::setFadeInLen(LONG newVal)
{
    m_state.fadeInLen = clampFade(newVal, m_state.fadeOutLen, m_state.startPos, m_state.endPos);
    if (m_state.synchroFade)
        m_state.fadeOutLen = clampFade(newVal, m_state.fadeInLen, m_state.startPos, m_state.endPos);
    changeNotification();
}

void Selection::setFadeOutLen(LONG newVal)
{
    m_state.fadeOutLen = clampFade(newVal, m_state.fadeInLen, m_state.startPos, m_state.endPos);
    if (m_state.synchroFade)
        m_state.fadeInLen = clampFade(newVal, m_state.fadeOutLen, m_state.startPos, m_state.endPos);
    changeNotification();
}

void Selection::setPos(LONG startPos, LONG endPos)
{
    if (!m_control)
        return;
    const ComPtr<IASelection> keepAlive(this);  // each write redraws, which may call the host
    // Opening the end first keeps the old end from limiting the new start.
    setEndPos(m_control->maxPos());
    setStartPos(startPos);
    setEndPos(endPos);
    m_state.startOffset = 0;
    m_state.openStartPos = m_state.startPos;
}

void Selection::moveTo(LONG newStart)
{
    if (!m_control)
        return;
    // Both stay alive until the frame at the end, whatever a host does in
    // the events of the redraw.
    const ComPtr<IASelection> keepAlive(this);
    ControlContext* control = m_control;
    const UpdateGuard update(control);
    const int64_t length = int64_t{m_state.endPos} - m_state.startPos;
    m_state.startPos = newStart;
    m_state.endPos = saturateToLong(int64_t{newStart} + length);
    m_state.openStartPos = saturateToLong(int64_t{m_state.startPos} + m_state.startOffset);
    m_state.visibleStart = std::max(m_state.startPos, control->startView());
    m_state.visibleEnd = std::min(m_state.endPos, control->endView());
    // The clip moved: its envelope moves with it.
    if (control->envelopeMode())
        m_state.envelope.setRange(static_cast<float>(m_state.startPos), static_cast<float>(m_state.endPos));
    changeNotification();
}

}  // namespace nuv::model
