#include "model/Markers.h"

#include "events/EventSender.h"
#include "model/PropertyHelpers.h"
#include "model/ToolTipWindow.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>
#include <limits>
#include <new>

namespace nuv::model {
namespace {

// Room for one more element with geometric growth (reserve alone would grow by one).
template <class T>
void reserveOneMore(std::vector<T>& v)
{
    // An empty vector gets room for 8, and a full one of 8 grows to 16. Reserving beforehand lets
    // the caller append afterwards without an allocation that could throw.
    if (v.size() == v.capacity())
        v.reserve(std::max<size_t>(8, v.size() * 2));
}

// Moves element from to index to, shifting the elements between by one place.
template <class T>
void moveElement(std::vector<T>& v, size_t from, size_t to)
{
    // With A, B, C, D, moving 0 to 2 gives B, C, A, D, and moving 2 to 0 gives C, A, B, D. Equal
    // indices change nothing.
    if (from < to)
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else if (to < from)
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

}  // namespace

Markers::~Markers() { destroyToolTipWindow(); }

// The window goes while the old control is still set, since it was created on that control's site.
// Passing null keeps the previous thread binding.
void Markers::setControl(ControlContext* control)
{
    if (control == m_control)
        return;
    destroyToolTipWindow();
    if (control)
        m_uiThread.bindTo(control->uiThreadId());
    m_control = control;
}

void Markers::redraw()
{
    if (m_control)
        m_control->refresh();
}

// ---- sorting ----

LONG Markers::resort(LONG i)
{
    // Expects all markers except i to be in order already, and returns the index where i ends up.
    if (!inRange(i))
        return i;
    const LONG n = count();
    const LONG position = m_state.positions[i];
    LONG k = n;
    // Finds the first marker with a strictly greater position, so a marker lands behind others on
    // the same frame. Adding 20 to 10, 30, 50 gives k = 1.
    for (LONG j = 0; j < n; ++j) {
        if (m_state.positions[j] > position) {
            k = j;
            break;
        }
    }
    // Taking out element i shifts everything behind it down by one. If the first of 10, 20, 30, 50
    // becomes 40, the scan stops at k = 3 and the marker belongs at 2.
    if (k > i)
        --k;
    if (k >= n)
        k = n - 1;
    if (k != i) {
        // All three arrays must make the same move, or colours and texts would end up on other
        // markers.
        moveElement(m_state.positions, i, k);
        moveElement(m_state.colors, i, k);
        moveElement(m_state.toolTipTexts, i, k);
    }
    return k;
}

// ---- tooltip window ----

WindowSite* Markers::currentSite() const { return m_control ? m_control->site() : nullptr; }

// Being const, this only hides a window left on an earlier site by returning 0; liveWindow is the
// one that destroys it.
ToolTipWindowId Markers::toolTipWindow() const
{
    return m_toolTip.window.site() == currentSite() ? m_toolTip.window.id() : 0;
}

// Drops a window whose site is no longer current, so a nonzero result can be used with the
// window's own site.
ToolTipWindowId Markers::liveWindow()
{
    if (m_toolTip.window && m_toolTip.window.site() != currentSite())
        destroyToolTipWindow();
    return m_toolTip.window.id();
}

void Markers::destroyToolTipWindow()
{
    m_toolTip.window.destroy();
    // The tool disappears with its window. If the flag stayed set, addTool would skip the next
    // window and no tooltip would appear.
    m_toolTip.toolAdded = false;
}

void Markers::recreateToolTipWindow()
{
    destroyToolTipWindow();
    // Without a site no window is created; ensureToolTip tries again on a later hover.
    if (WindowSite* site = currentSite())
        m_toolTip.window.create(*site, toolTipWindowStyle(m_state.toolTipStyle == ttsRect));
}

void Markers::addTool()
{
    if (!liveWindow() || m_toolTip.toolAdded)
        return;
    ToolInfo tool;
    // TTF_SUBCLASS lets the tooltip control intercept the owner window's mouse messages itself,
    // and TTF_TRANSPARENT passes mouse messages over the tip on to the window below.
    tool.flags = TTF_SUBCLASS | TTF_TRANSPARENT;
    tool.toolId = kToolId;
    // The tool starts with an empty rectangle, so nothing triggers it until setToolRect supplies a
    // marker's area.
    tool.rect = {};
    tool.textCallback = true;
    m_toolTip.window.site()->addTool(m_toolTip.window.id(), tool);
    m_toolTip.toolAdded = true;
}

void Markers::removeTool()
{
    if (!liveWindow() || !m_toolTip.toolAdded)
        return;
    m_toolTip.window.site()->removeTool(m_toolTip.window.id(), kToolId);
    m_toolTip.toolAdded = false;
}

// Markers added before the control had a site, or a site exchanged since,
// leave no window behind; hovering builds it on the site in use.
void Markers::ensureToolTip()
{
    // An empty collection needs no tooltip, so no window is built for it.
    if (count() == 0)
        return;
    if (!liveWindow())
        recreateToolTipWindow();
    addTool();
}

void Markers::setToolRect(const RECT& rect)
{
    ensureToolTip();
    if (liveWindow())
        m_toolTip.window.site()->setToolRect(m_toolTip.window.id(), kToolId, rect);
}

void Markers::setToolTextFor(LONG markerIndex)
{
    if (!inRange(markerIndex))
        return;
    ensureToolTip();
    if (!liveWindow())
        return;
    const auto& text = m_state.toolTipTexts[markerIndex];
    m_toolTip.window.site()->setToolText(m_toolTip.window.id(), kToolId, text ? Utf8FromUtf16(*text) : std::string());
    // Records whose text the tool now holds, so that put_ToolTipText can tell when that text goes
    // stale.
    m_state.shownTip = markerIndex;
}

// ---- IAMarkers ----

// ---- rules the automation members run (UI thread) ----

HRESULT Markers::addMarker(LONG Frame, LONG* RetVal)
{
    if (!RetVal)
        return E_POINTER;
    if (count() == std::numeric_limits<LONG>::max())
        return E_OUTOFMEMORY;
    const bool first = count() == 0;
    {
        try {
            reserveOneMore(m_state.positions);
            reserveOneMore(m_state.colors);
            reserveOneMore(m_state.toolTipTexts);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        m_state.positions.push_back(Frame);
        m_state.colors.push_back(0);
        m_state.toolTipTexts.emplace_back();
    }
    const LONG index = resort(count() - 1);
    // The insertion may have shifted the marker whose text the tool holds.
    m_state.shownTip = -2;
    if (first) {
        recreateToolTipWindow();
        addTool();
    }
    *RetVal = index;
    redraw();
    return S_OK;
}

HRESULT Markers::removeMarker(LONG mIndex)
{
    if (!inRange(mIndex))
        return S_OK;
    m_state.positions.erase(m_state.positions.begin() + mIndex);
    m_state.colors.erase(m_state.colors.begin() + mIndex);
    m_state.toolTipTexts.erase(m_state.toolTipTexts.begin() + mIndex);
    m_state.shownTip = -2;
    if (count() == 0)
        removeTool();
    redraw();
    return S_OK;
}

HRESULT Markers::removeAllMarkers()
{
    m_state.positions.clear();
    m_state.colors.clear();
    m_state.toolTipTexts.clear();
    m_state.shownTip = -2;
    removeTool();
    redraw();
    return S_OK;
}

HRESULT Markers::setMarkerColor(LONG mIndex, OLE_COLOR newVal)
{
    if (!inRange(mIndex))
        return S_OK;
    m_state.colors[mIndex] = newVal;
    redraw();
    return S_OK;
}

HRESULT Markers::setToolTipText(LONG mIndex, BSTR newVal)
{
    if (!inRange(mIndex))
        return S_OK;
    std::optional<std::u16string> text;
    if (const UINT length = SysStringLen(newVal); length > 0) {
        try {
            text.emplace(newVal, length);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    m_state.toolTipTexts[mIndex] = std::move(text);
    // The tool still holds the old text; the next hover reloads it.
    if (m_state.shownTip == mIndex)
        m_state.shownTip = -2;
    return S_OK;
}

HRESULT Markers::setToolTipStyle(ToolTipStyleMarker newVal)
{
    m_state.toolTipStyle = newVal;
    recreateToolTipWindow();
    // The new window starts without tools: keep the markers' tooltips working.
    if (count() > 0)
        addTool();
    m_state.shownTip = -2;
    return S_OK;
}

HRESULT Markers::setMarker(LONG mIndex, LONG newVal, LONG* NewIndex)
{
    if (!NewIndex)
        return E_POINTER;
    if (!inRange(mIndex))
        return S_OK;
    m_state.positions[mIndex] = newVal;
    ComPtr<IAMarkers> keepAlive(this);  // a sink may release the collection
    // Only a control's collection re-sorts: a marker drag relies on the
    // unsorted state of a collection it moves before handing it over.
    if (!m_state.dragging && m_control) {
        const LONG newIndex = resort(mIndex);
        *NewIndex = newIndex;
        m_state.shownTip = -2;
        m_control->events().fireMarkerPosChange(mIndex, newIndex);
    }
    redraw();
    return S_OK;
}

}  // namespace nuv::model
