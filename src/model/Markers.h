// The control's markers, kept sorted by position.  Each marker has
// a position, a colour of its own (0: drawn in the control's MarkerColor) and
// an optional tooltip text shown while the mouse rests on it in the scale.
//
// One tooltip window serves the collection, with one tool (id 1) for all
// markers; the scale's mouse handling moves the tool's rectangle to the
// hovered marker and loads that marker's text.  The window lives on the
// control's site and is created only while the control has one.
//
// State and rules; the automation members are the face's (automation::MarkersFace).
#pragma once

#include "model/ControlContext.h"
#include "model/ToolTipWindow.h"
#include "model/UiThread.h"
#include "platform/com/ComObject.h"

#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nuv::model {

// Three parallel arrays of equal length, indexed by marker.  Outside a drag,
// positions are in non-decreasing order.
struct MarkersState {
    std::vector<LONG> positions;
    std::vector<OLE_COLOR> colors;                            // 0: none of its own
    std::vector<std::optional<std::u16string>> toolTipTexts;  // nullopt: none
    ToolTipStyleMarker toolTipStyle = ttsRect;
    LONG shownTip = -2;     // marker whose text the tool holds; -2 forces a reload
    bool dragging = false;  // a scale gesture runs: SetMarker neither sorts nor fires
};

class Markers : public IAMarkers, public UiThreadBound {
public:
    // What the face answers with this part of itself (com::implementationOf<Markers>).
    static constexpr IID kImplementationId = {0xE89E2779, 0x878E, 0x4402, {0xB7, 0x34, 0x74, 0xD7, 0xCB, 0x0C, 0x3F, 0x36}};
    static constexpr UINT kToolId = 1;

    // The control for redraws, events and the tooltip window; null detaches
    // (and destroys the tooltip window on the old control's site).  Not referenced.
    void setControl(ControlContext* control);
    ControlContext* control() const { return m_control; }

    MarkersState& state() { return m_state; }
    const MarkersState& state() const { return m_state; }
    LONG count() const { return static_cast<LONG>(m_state.positions.size()); }
    const std::vector<LONG>& positions() const { return m_state.positions; }
    const std::vector<OLE_COLOR>& colors() const { return m_state.colors; }
    const std::vector<std::optional<std::u16string>>& toolTipTexts() const { return m_state.toolTipTexts; }

    // ---- for the scale's mouse handling ----
    void setDragging(bool dragging) { m_state.dragging = dragging; }
    bool isDragging() const { return m_state.dragging; }
    // Moves marker i (position, colour and text together) after every marker
    // at or before its position; returns its new index (i itself when out of range).
    LONG resort(LONG i);
    LONG shownTip() const { return m_state.shownTip; }
    void resetShownTip() { m_state.shownTip = -2; }
    // The marker tool's rectangle, in control client coordinates.
    void setToolRect(const RECT& rect);
    // Loads marker i's text into the tool and records i as the shown tip.
    void setToolTextFor(LONG markerIndex);
    // The tooltip window on the current site, 0 when there is none.
    ToolTipWindowId toolTipWindow() const;
    // Destroys the window on the site that made it (the control calls it
    // before its site changes; hovering builds a new one).
    void destroyToolTipWindow();

    // ---- rules the automation members run (UI thread; the interface's HRESULTs) ----
    HRESULT addMarker(LONG Frame, LONG* RetVal);
    HRESULT removeMarker(LONG mIndex);
    HRESULT removeAllMarkers();
    HRESULT setMarkerColor(LONG mIndex, OLE_COLOR newVal);
    HRESULT setToolTipText(LONG mIndex, BSTR newVal);
    HRESULT setToolTipStyle(ToolTipStyleMarker newVal);
    HRESULT setMarker(LONG mIndex, LONG newVal, LONG* NewIndex);

protected:
    Markers() = default;
    virtual ~Markers();

    struct ToolTip {
        ToolTipWindow window;
        bool toolAdded = false;
    };

    bool inRange(LONG i) const { return i >= 0 && i < count(); }
    void redraw();
    WindowSite* currentSite() const;
    // The window on the current site (one on another site is destroyed there).
    ToolTipWindowId liveWindow();
    void recreateToolTipWindow();
    void addTool();
    void removeTool();
    // Before hovering: a window with the tool whenever markers exist.
    void ensureToolTip();

    MarkersState m_state;
    ControlContext* m_control = nullptr;
    ToolTip m_toolTip;
};

}  // namespace nuv::model
