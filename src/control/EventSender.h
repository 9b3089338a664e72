// The outgoing events of the control: one typed sender per event of
// _IATimeLinesEvents.  Each call delivers the event to every connected sink
// in connection order (empty slots skipped), arguments packed as VARIANTs in
// reverse order.  A failing sink stops delivery of that one event; the caller
// carries on regardless.  Called on a thread other than the control's UI
// thread, the event is handed to the site and delivered on the UI thread.
#pragma once

#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <mutex>
#include <vector>

namespace nuv::control {

class ConnectionPointEvents;  // the connection point behind the sender

class EventSender {
public:
    EventSender() = default;
    EventSender(const EventSender&) = delete;
    EventSender& operator=(const EventSender&) = delete;

    // The sinks the events go to, in connection order (null for an empty slot).
    void setSinkSource(class SinkList* sinks) { m_sinks = sinks; }
    // Where events raised off the UI thread are sent; null delivers inline.
    void setSite(WindowSite* site) { m_site = site; }

    void fireMouseDown(SHORT x, SHORT y);
    void fireSelectItem(LONG itemIndex);
    void fireItemChange(LONG itemIndex, LONG selectionIndex, LONG startPos, LONG endPos);
    void fireMouseUp(SHORT x, SHORT y);
    void firePosChange();
    void fireItemCheck(LONG itemIndex);
    void fireCaptionMouseDown(LONG itemIndex);
    void fireLineMouseDown(LONG itemIndex, LONG selection, LONG mouseButton);
    void firePosChanging(LONG changeType, LONG left, LONG top);
    // The four values are read and written by reference: the host may change them.
    void fireItemChangeing(LONG changeType, LONG itemIndex, LONG selectionIndex, LONG* startPos, LONG* endPos,
                           LONG* fadeIn, LONG* fadeOut);
    void fireViewRangeChange();
    void fireKeyDown(BYTE key);
    void fireKeyUp(BYTE key);
    void fireStartSelDrag(IATimeLine* line, IASelection* selection);
    // Accept enters as the caller set it (1); the host may set it to 0.
    void fireMoveSelDrag(IATimeLine* line, LONG* accept);
    void fireEndSelDrag(IATimeLine* line, IASelection* selection, LONG oldStartPos, LONG oldEndPos);
    void fireMarkerPosChange(LONG oldIndex, LONG newIndex);
    void fireMarkerPosChanging(LONG index);
    void fireEndDrawing();
    void fireStartDrawing();
    void fireSituationChange(LONG value, LONG oldIndex, LONG newIndex);
    void fireStartLineDrag(LONG startIndex);
    void fireMoveLineDrag(LONG currentIndex, LONG* accept);
    void fireEndLineDrag(LONG startIndex, LONG endIndex);
    void fireMouseDblClickSelection(LONG lineIndex, LONG selectionIndex);
    void fireMouseDblClickHeader(LONG index);
    void fireOperationProcess(LONG percent);
    void fireSelectSelection(LONG itemIndex, LONG selectionIndex);

private:
    // Delivers one event; args are in call order here and reversed for Invoke.
    void fire(DISPID id, std::vector<VARIANT> args);

    class SinkList* m_sinks = nullptr;
    WindowSite* m_site = nullptr;
};

}  // namespace nuv::control
