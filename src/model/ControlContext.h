// What the model objects (selections, lines, markers, option objects) need
// from the control that owns them.  The control implements it; a model
// object without a control holds a null pointer and only stores values.
//
// Every call runs on the control's UI thread.
#pragma once

#include <nuv/ComPtr.h>
#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <functional>
#include <string>
#include <thread>

namespace nuv::events {
class EventSender;
}

namespace nuv::model {

class ControlContext {
public:
    // The thread the control belongs to; an object the control adopts belongs to it too.
    virtual std::thread::id uiThreadId() const = 0;
    // A reference that keeps the control alive while a member that calls out
    // to the host runs (a handler may release the host's last reference).
    virtual ComPtr<IUnknown> keepAlive() = 0;

    // ---- range and view ----
    virtual LONG minPos() const = 0;
    virtual LONG maxPos() const = 0;
    virtual LONG startView() const = 0;
    virtual LONG endView() const = 0;
    // Grows the timeline so that it reaches endPos, under the rules and with
    // the redraw of the MaxPos property; nothing when it already does.
    virtual void extendRangeTo(LONG endPos) = 0;
    // Width in pixels of the time axis of the line bodies (right - BodyLeft(left) of the control).
    virtual LONG timeAxisWidth() const = 0;
    // Pixel x of pos on the time axis of a band spanning left ... right (not clamped).
    virtual LONG posToX(LONG left, LONG right, LONG pos) const = 0;
    // Scrolls the vertical bar so that a line with this screen rectangle (as
    // the frame stores it) lies wholly in the lines region, moving as little
    // as possible.  False when nothing moved, as without a vertical bar.
    virtual bool scrollLineIntoView(const RECT& lineRect) { return false; }

    // ---- settings the parts read ----
    virtual bool envelopeMode() const = 0;  // the Envelope property
    virtual SHORT envelopeType() const = 0;
    virtual OLE_COLOR envelopeColor() const = 0;
    virtual OLE_COLOR envelopeTickColor() const = 0;
    virtual LONG lineHeight() const = 0;
    virtual std::u16string workingDir() const = 0;

    // ---- painting ----
    virtual void refresh() = 0;
    virtual void invalidate() = 0;
    // Freezing: use UpdateGuard rather than calling these in pairs.
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    virtual void recalcHeaderWidth() = 0;

    // ---- audio import ----
    // FullZoom as the short the host stored (the import compares it with 1 and 0).
    virtual SHORT fullZoomValue() const { return 0; }
    virtual double recalcFramerate() const { return 48000.0; }
    // Raises MaxPos to pos (never lowers it) without a redraw of its own.
    virtual void raiseMaxPos(LONG pos) {}
    // Bracket one background import: the first start begins the progress
    // machinery (StartDrawing), the last end finishes it (EndDrawing).
    virtual void startDrawing() {}
    virtual void endDrawing() {}
    // True once the control is being destroyed.  Any thread.
    virtual bool closing() const { return false; }
    // A selection's import finished and changed what it plays.
    virtual void importFinished() {}
    // Any thread: runs work on the UI thread — posted through the site, or,
    // while the control has no site, kept until the UI thread next enters a
    // member of the control or of one of its selections.
    virtual void runOnUiThread(std::function<void()> work) {}
    // UI thread: runs the work kept while there was no site.
    virtual void runKeptWork() {}

    // ---- window and events ----
    // The site while the control has a window, else null.
    virtual WindowSite* site() const = 0;
    virtual events::EventSender& events() = 0;

protected:
    ~ControlContext() = default;
};

}  // namespace nuv::model
