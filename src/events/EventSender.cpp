/*
 * Packs each event's arguments into VARIANTs and delivers them to the connected sinks. The typed
 * senders build a list in call order and pass it to fire, which picks the thread: inline on the UI
 * thread or when no owner is set, otherwise through a QueuedEvent posted to the site. Both routes
 * end in deliver, which reverses the list and calls the sinks one after another. Inline delivery
 * passes the caller's own pointers, so handlers can answer through them; queued delivery works on
 * copies. The owner and hand-over must be set before the first event, because fire reads them
 * without locking.
 */
#include "events/EventSender.h"

#include "platform/com/EventDelivery.h"

#include <algorithm>
#include <memory>

namespace nuv::events {
namespace {

// In these helpers the tag and the union member must agree, because a sink decides by vt which
// member to read.
VARIANT longArg(LONG value)
{
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT shortArg(SHORT value)
{
    VARIANT v{};
    v.vt = VT_I2;
    v.iVal = value;
    return v;
}

VARIANT byteArg(BYTE value)
{
    VARIANT v{};
    v.vt = VT_UI1;
    v.bVal = value;
    return v;
}

// The object's dual interface, borrowed: no reference is taken for the call.
VARIANT dispatchArg(IDispatch* object)
{
    VARIANT v{};
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
    return v;
}

// The VARIANT points at the caller's variable, so on inline delivery a sink writes straight into
// it. The variable must outlive the fire call.
VARIANT longRefArg(LONG* value)
{
    VARIANT v{};
    v.vt = VT_I4 | VT_BYREF;
    v.plVal = value;
    return v;
}

// An event waiting in the site's queue for the UI thread.  It owns what its
// arguments point at: a reference to each object and a copy of each
// by-reference value.
struct QueuedEvent {
    DISPID id = 0;
    std::vector<VARIANT> args;
    // Holds the copied by-reference values. The VARIANTs in args point into this array, so it must
    // not be reallocated after construction.
    std::unique_ptr<LONG[]> byRefValues;

    // Runs on the raising thread while the caller's objects and variables are still valid. Copying
    // the vector copies only the raw VARIANTs; the loop then adds the references and redirects the
    // pointers.
    QueuedEvent(DISPID eventId, const std::vector<VARIANT>& source) : id(eventId), args(source)
    {
        const auto refs = std::count_if(args.begin(), args.end(), [](const VARIANT& v) { return v.vt == (VT_I4 | VT_BYREF); });
        // The spare element keeps the array from being empty when nothing is passed by reference.
        // ItemChangeing, with four such values, gets five elements and uses 0 to 3.
        byRefValues = std::make_unique<LONG[]>(static_cast<size_t>(refs) + 1);
        size_t next = 0;
        for (VARIANT& v : args) {
            if (v.vt == VT_DISPATCH && v.pdispVal)
                v.pdispVal->AddRef();
            else if (v.vt == (VT_I4 | VT_BYREF)) {
                // A null pointer becomes a 0 with a valid address, so the sink can still read and
                // write it.
                byRefValues[next] = v.plVal ? *v.plVal : 0;
                v.plVal = &byRefValues[next++];
            }
        }
    }
    // A copy would release each object twice and keep pointers into the other event's array.
    QueuedEvent(const QueuedEvent&) = delete;
    QueuedEvent& operator=(const QueuedEvent&) = delete;
    // Balances the constructor's AddRef calls, also when the event is dropped because the owner
    // has gone.
    ~QueuedEvent()
    {
        for (VARIANT& v : args)
            if (v.vt == VT_DISPATCH && v.pdispVal)
                v.pdispVal->Release();
    }
};

}  // namespace

void EventSender::fire(DISPID id, std::vector<VARIANT> args)
{
    // Tested first, so that without a sink source nothing is copied or queued.
    if (!m_sinks)
        return;
    if (!m_owner) {
        deliver(id, args);
        return;
    }
    if (std::this_thread::get_id() == m_uiThread) {
        // The owner is torn down on this thread, and its handle is cleared
        // first: a reference taken here never revives a count of zero.
        const ComPtr<IUnknown> alive = m_owner->lock();  // null during the teardown
        deliver(id, args);
        return;
    }
    // A worker: hand the event over to the UI thread, taking no reference.
    // The handle tells the UI thread whether the owner (and so this sender)
    // still lives when the event comes up.
    if (!m_handOver || !m_handOver->site())
        return;
    // Shared ownership makes the closure copyable although QueuedEvent is not, and frees the event
    // with the last copy of the closure.
    auto queued = std::make_shared<QueuedEvent>(id, args);
    // The captured this is a plain pointer and is used only after the lock succeeds. The owner
    // handle is captured by shared pointer, so it can be asked even when this sender no longer
    // exists.
    m_handOver->post([this, owner = m_owner, queued] {
        if (const ComPtr<IUnknown> alive = owner->lock())
            deliver(queued->id, queued->args);
    });
}

void EventSender::deliver(DISPID id, std::vector<VARIANT>& args)
{
    // Loaded once, so the check and the call use the same pointer, and checked again here because
    // the source may have been cleared while the event was queued.
    SinkList* sinkList = m_sinks;
    if (!sinkList)
        return;
    const std::vector<ComPtr<IDispatch>> sinks = sinkList->sinksSnapshot();
    if (sinks.empty())
        return;
    // Invoke expects the last argument first: fireMouseDown(10, 20) arrives as {20, 10}. The
    // reversed copy still holds the same by-reference pointers, so a value changed by one sink is
    // what the next one reads.
    const std::vector<VARIANT> built(args.rbegin(), args.rend());
    for (const ComPtr<IDispatch>& sink : sinks) {
        if (FAILED(nuv::com::invokeSink(sink.get(), id, built)))
            return;  // later sinks do not receive this event
    }
}

void EventSender::fireMouseDown(SHORT x, SHORT y) { fire(DISPID_MouseDown, {shortArg(x), shortArg(y)}); }
void EventSender::fireSelectItem(LONG itemIndex) { fire(DISPID_SelectItem, {longArg(itemIndex)}); }
void EventSender::fireItemChange(LONG itemIndex, LONG selectionIndex, LONG startPos, LONG endPos)
{
    fire(DISPID_ItemChange, {longArg(itemIndex), longArg(selectionIndex), longArg(startPos), longArg(endPos)});
}
void EventSender::fireMouseUp(SHORT x, SHORT y) { fire(DISPID_MouseUp, {shortArg(x), shortArg(y)}); }
// An event without arguments still goes through fire and reaches the sinks with an empty list.
void EventSender::firePosChange() { fire(DISPID_PosChange, {}); }
void EventSender::fireItemCheck(LONG itemIndex) { fire(DISPID_ItemCheck, {longArg(itemIndex)}); }
void EventSender::fireCaptionMouseDown(LONG itemIndex) { fire(DISPID_CaptionMouseDown, {longArg(itemIndex)}); }
void EventSender::fireLineMouseDown(LONG itemIndex, LONG selection, LONG mouseButton)
{
    fire(DISPID_LineMouseDown, {longArg(itemIndex), longArg(selection), longArg(mouseButton)});
}
void EventSender::firePosChanging(LONG changeType, LONG left, LONG top)
{
    fire(DISPID_PosChanging, {longArg(changeType), longArg(left), longArg(top)});
}
// The order of the list is the parameter order of the event, so the four references must stay last
// and in this sequence.
void EventSender::fireItemChangeing(LONG changeType, LONG itemIndex, LONG selectionIndex, LONG* startPos, LONG* endPos,
                                    LONG* fadeIn, LONG* fadeOut)
{
    fire(DISPID_ItemChangeing, {longArg(changeType), longArg(itemIndex), longArg(selectionIndex), longRefArg(startPos),
                                longRefArg(endPos), longRefArg(fadeIn), longRefArg(fadeOut)});
}
void EventSender::fireViewRangeChange() { fire(DISPID_ViewRangeChange, {}); }
void EventSender::fireKeyDown(BYTE key) { fire(DISPID_KeyDown, {byteArg(key)}); }
void EventSender::fireKeyUp(BYTE key) { fire(DISPID_KeyUp, {byteArg(key)}); }
void EventSender::fireStartSelDrag(IATimeLine* line, IASelection* selection)
{
    fire(DISPID_StartSelDrag, {dispatchArg(line), dispatchArg(selection)});
}
// On inline delivery accept holds, after the return, whatever the last sink to write it left
// there.
void EventSender::fireMoveSelDrag(IATimeLine* line, LONG* accept)
{
    fire(DISPID_MoveSelDrag, {dispatchArg(line), longRefArg(accept)});
}
// The sinks receive these reversed: old end, old start, selection, line. Both objects are borrowed
// inline and referenced while queued.
void EventSender::fireEndSelDrag(IATimeLine* line, IASelection* selection, LONG oldStartPos, LONG oldEndPos)
{
    fire(DISPID_EndSelDrag, {dispatchArg(line), dispatchArg(selection), longArg(oldStartPos), longArg(oldEndPos)});
}
void EventSender::fireMarkerPosChange(LONG oldIndex, LONG newIndex)
{
    fire(DISPID_MarkerPosChange, {longArg(oldIndex), longArg(newIndex)});
}
void EventSender::fireMarkerPosChanging(LONG index) { fire(DISPID_MarkerPosChanging, {longArg(index)}); }
void EventSender::fireEndDrawing() { fire(DISPID_EndDrawing, {}); }
void EventSender::fireStartDrawing() { fire(DISPID_StartDrawing, {}); }
void EventSender::fireSituationChange(LONG value, LONG oldIndex, LONG newIndex)
{
    fire(DISPID_SituationChange, {longArg(value), longArg(oldIndex), longArg(newIndex)});
}
void EventSender::fireStartLineDrag(LONG startIndex) { fire(DISPID_StartLineDrag, {longArg(startIndex)}); }
// As with fireMoveSelDrag, the answer comes back through accept only when the call is made on the
// UI thread or without an owner.
void EventSender::fireMoveLineDrag(LONG currentIndex, LONG* accept)
{
    fire(DISPID_MoveLineDrag, {longArg(currentIndex), longRefArg(accept)});
}
void EventSender::fireEndLineDrag(LONG startIndex, LONG endIndex)
{
    fire(DISPID_EndLineDrag, {longArg(startIndex), longArg(endIndex)});
}
void EventSender::fireMouseDblClickSelection(LONG lineIndex, LONG selectionIndex)
{
    fire(DISPID_MouseDblClickSelection, {longArg(lineIndex), longArg(selectionIndex)});
}
void EventSender::fireMouseDblClickHeader(LONG index) { fire(DISPID_MouseDblClickHeader, {longArg(index)}); }
void EventSender::fireOperationProcess(LONG percent) { fire(DISPID_OperationProcess, {longArg(percent)}); }
void EventSender::fireSelectSelection(LONG itemIndex, LONG selectionIndex)
{
    fire(DISPID_SelectSelection, {longArg(itemIndex), longArg(selectionIndex)});
}

}  // namespace nuv::events
