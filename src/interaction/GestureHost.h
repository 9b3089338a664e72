// What the gestures need of the control they run in: the lines, the layout
// the last frame left, the position mappings, the edits they make, the
// events, and the pointer (capture and cursor).  The control implements it;
// the gestures know nothing else of it, so nothing here reaches the
// control's own classes.
#pragma once

#include "events/EventSender.h"
#include "geometry/ViewGeometry.h"
#include "model/EditingOptions.h"
#include "render/DragFeedback.h"

#include <nuv/ComPtr.h>
#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <optional>
#include <vector>

namespace nuv::model {
class ControlContext;
class Line;
class Selection;
}

namespace nuv::interaction {

class GestureHost {
public:
    // ---- lifetime, site, events ----
    // A reference that keeps the control alive across host code.
    virtual ComPtr<IUnknown> keepAlive() = 0;
    virtual WindowSite* site() const = 0;
    virtual events::EventSender& events() = 0;
    // The context the control's lines and selections name as theirs.
    virtual const model::ControlContext* lineOwner() const = 0;

    // ---- painting ----
    virtual void refresh() = 0;
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    // The drags' feedback, drawn over the frozen picture at every refresh.
    virtual render::DragFeedbackState& dragFeedback() = 0;

    // ---- lines ----
    virtual const std::vector<ComPtr<model::Line>>& lines() const = 0;
    virtual model::Line* lineAt(LONG index) const = 0;
    virtual LONG lineCount() const = 0;
    virtual LONG selectedIndex() const = 0;
    // SelectedIndex as the host sets it (selection change, repaint).
    virtual void selectLine(LONG index) = 0;
    // Only the stored index, as a line drop leaves it.
    virtual void storeSelectedIndex(LONG index) = 0;
    virtual void moveLine(LONG oldIndex, LONG newIndex) = 0;
    virtual ComPtr<model::Selection> moveSelection(LONG oldLine, LONG oldSelection, LONG newLine,
                                                   LONG newSelection) = 0;
    // DuplicateSelection as the host calls it.
    virtual void duplicateSelection(LONG index, IASelection** selection, IATimeLine** line,
                                    IASelection** copy) = 0;

    // ---- the multi-selection ----
    virtual void clearGroup() = 0;
    virtual bool isGrouped(const model::Selection* selection) const = 0;
    virtual model::Selection* groupAnchor() const = 0;
    virtual void setGroupAnchor(LONG lineIndex, LONG selectionIndex) = 0;

    // ---- range, view and mapping ----
    virtual LONG minPos() const = 0;
    virtual LONG maxPos() const = 0;
    virtual LONG startView() const = 0;
    virtual LONG endView() const = 0;
    virtual LONG posToX(LONG left, LONG right, LONG pos, bool clamp) const = 0;
    virtual LONG xToPos(LONG left, LONG right, LONG x, bool clamp) const = 0;

    // ---- layout of the last frame ----
    virtual SIZE clientSize() const = 0;
    virtual LONG headerLen() const = 0;
    virtual LONG scaleHeight() const = 0;
    virtual LONG hScrollHeight() const = 0;
    virtual SHORT fixedLines() const = 0;
    virtual BorderStyle borderStyle() const = 0;
    virtual LONG bodyLeft(LONG left) const = 0;
    virtual geometry::LineStack lineStack(std::vector<LONG>& heights) const = 0;
    virtual geometry::LineRange visibleLineRange() const = 0;
    virtual bool hasVerticalScrollBar() const = 0;
    // One step of a drag's auto-scroll (UI thread).
    virtual void autoScrollStep(LONG delta) = 0;

    // ---- switches ----
    virtual bool moveCursorMode() const = 0;
    virtual bool envelopeMode() const = 0;
    virtual bool resizeLineAllowed() const = 0;
    virtual bool superposition() const = 0;
    virtual IAScale* scaleObject() const = 0;
    virtual IAMarkers* markersObject() const = 0;

    // ---- the editing extensions ----
    virtual const model::EditingOptions& editingOptions() const = 0;
    // Positions between the scale's minor ticks as the last frame drew them (0: none).
    virtual int64_t scaleTickStep() const = 0;
    // The guide drawn over the lines at the position an edge snapped to; nothing hides it.
    virtual void showSnapGuide(std::optional<LONG> position) = 0;

    // ---- the pointer ----
    virtual void takeCapture() = 0;
    virtual void giveBackCapture() = 0;
    virtual bool captured() const = 0;
    // Shows a cursor unless it is showing; the one it replaced can be restored.
    virtual void showCursor(CursorId id) = 0;
    virtual void restoreCursor() = 0;
    virtual CursorId shownCursor() const = 0;

protected:
    ~GestureHost() = default;
};

}  // namespace nuv::interaction

namespace nuv::interaction {

// BeginUpdate for the life of a change, EndUpdate (one frame) after it; the
// control stays alive until that frame is shown.
class HostUpdateGuard {
public:
    explicit HostUpdateGuard(GestureHost& host) : m_host(host), m_keepAlive(host.keepAlive()) { m_host.beginUpdate(); }
    ~HostUpdateGuard() { m_host.endUpdate(); }
    HostUpdateGuard(const HostUpdateGuard&) = delete;
    HostUpdateGuard& operator=(const HostUpdateGuard&) = delete;

private:
    GestureHost& m_host;
    ComPtr<IUnknown> m_keepAlive;  // released after endUpdate
};

}  // namespace nuv::interaction
