#include "events/EventSender.h"

#include "platform/com/EventDelivery.h"

#include <algorithm>
#include <type_traits>
#include <memory>

namespace nuv::events {
namespace {

// One argument as the sinks receive it: its value, or for an answer the
// caller's variable by reference.  Objects are borrowed: no reference is
// taken for the call.
template <class T>
VARIANT packArg(T value)
{
    VARIANT v{};
    v.vt = kEventArgumentVt<T>;
    if constexpr (std::is_same_v<T, SHORT>)
        v.iVal = value;
    else if constexpr (std::is_same_v<T, LONG>)
        v.lVal = value;
    else if constexpr (std::is_same_v<T, BYTE>)
        v.bVal = value;
    else
        v.pdispVal = value;  // the object's dual interface
    return v;
}

VARIANT packArg(LONG* answer)
{
    VARIANT v{};
    v.vt = VT_I4 | VT_BYREF;
    v.plVal = answer;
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
    SinkList* sinkList = m_sinks;
    if (!sinkList)
        return;
    const std::vector<ComPtr<IDispatch>> sinks = sinkList->sinksSnapshot();
    if (sinks.empty())
        return;
    const std::vector<VARIANT> built(args.rbegin(), args.rend());
    for (const ComPtr<IDispatch>& sink : sinks) {
        if (FAILED(nuv::com::invokeSink(sink.get(), id, built)))
            return;  // later sinks do not receive this event
    }
}

#define NUV_DEFINE_SENDER(id, Name, ...)                                      \
    void EventSender::fire##Name(NUV_EVENT_EACH(NUV_EVENT_PARAMETER, __VA_ARGS__)) \
    {                                                                          \
        fire(id, {NUV_EVENT_EACH(NUV_EVENT_PACK, __VA_ARGS__)});                     \
    }
#define NUV_EVENT_PACK(pair) packArg(NUV_EVENT_NAME(pair))
NUV_TIMELINES_EVENTS(NUV_DEFINE_SENDER, NUV_EVENT_PAIR_IN, NUV_EVENT_PAIR_REF_POINTER)
#undef NUV_DEFINE_SENDER
#undef NUV_EVENT_PACK

}  // namespace nuv::events
