// The outgoing events of the control: one typed sender per event of
// _IATimeLinesEvents.  Each call delivers the event to every connected sink
// in connection order (empty slots skipped), arguments packed as VARIANTs in
// reverse order.  A failing sink stops delivery of that one event; the caller
// carries on regardless.  Called on a thread other than the control's UI
// thread, the event is handed to the site and delivered on the UI thread;
// without a site such an event has no thread to run on and is dropped.
//
// Off the UI thread nothing waits for the hand-over: by-reference values are copied into
// the queued event, so the caller sees them unchanged (Accept stays 1, the
// proposed positions stand) and the sinks' answers to that delivery are
// dropped.  Objects passed as arguments are referenced while queued.
#pragma once

#include "events/OwnerHandle.h"
#include "events/SiteHandOver.h"

#include <nuv/TimeLinesEventExpansion.h>
#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <nuv/ComPtr.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace nuv::events {

// The connected sinks of the event interface, in connection order.
class SinkList {
public:
    // A referenced copy of the live sinks (empty slots skipped), so that a
    // sink may Unadvise while an event is being delivered.
    virtual std::vector<ComPtr<IDispatch>> sinksSnapshot() = 0;

protected:
    ~SinkList() = default;
};

class EventSender {
public:
    EventSender() = default;
    EventSender(const EventSender&) = delete;
    EventSender& operator=(const EventSender&) = delete;

    // The sinks the events go to, in connection order (null for an empty slot).
    void setSinkSource(class SinkList* sinks) { m_sinks = sinks; }
    // Where events raised off the UI thread are handed to the UI thread
    // (the owner's, which outlives this sender); null drops them.
    void setHandOver(SiteHandOver* handOver) { m_handOver = handOver; }
    // The object kept alive while an event is delivered (a sink may release
    // the control inside its handler), as a weak handle, and the thread the
    // sinks are called on.  Set once, before any event; the owner clears the
    // handle when its teardown begins, and events are then delivered without
    // the extra reference.  Without an owner every event is delivered inline.
    void setOwner(std::shared_ptr<OwnerHandle> owner, std::thread::id uiThread)
    {
        m_owner = std::move(owner);
        m_uiThread = uiThread;
    }

    // One sender per event of the table, fire + the event's name, with the
    // table's arguments in order: fireMouseDown(SHORT x, SHORT y), ...; an
    // answer (REF) is a pointer to the caller's variable, which the sinks
    // read and may write (Accept enters as the caller set it: 1).
#define NUV_DECLARE_SENDER(id, Name, ...) void fire##Name(NUV_EVENT_EACH(NUV_EVENT_PARAMETER, __VA_ARGS__));
    NUV_TIMELINES_EVENTS(NUV_DECLARE_SENDER, NUV_EVENT_PAIR_IN, NUV_EVENT_PAIR_REF_POINTER)
#undef NUV_DECLARE_SENDER

private:
    // Delivers one event; args are in call order here and reversed for Invoke.
    // Objects in args are borrowed: each sink gets referenced copies.
    void fire(DISPID id, std::vector<VARIANT> args);
    // Calls every sink in order; stops at the first failing one.
    void deliver(DISPID id, std::vector<VARIANT>& args);

    // Read by workers that raise events, written on the UI thread.
    std::atomic<SinkList*> m_sinks{nullptr};
    SiteHandOver* m_handOver = nullptr;  // written before any event only
    std::shared_ptr<OwnerHandle> m_owner;  // written before any event only
    std::thread::id m_uiThread;
};

}  // namespace nuv::events
