// A typed event sink for the control's events.  A host derives from
// nuv::TimeLinesEvents, overrides the handlers it wants and connects it:
//
//   class MyEvents final : public nuv::TimeLinesEvents {
//       void onItemChangeing(LONG kind, LONG line, LONG selection, LONG& start, LONG& end,
//                            LONG& fadeIn, LONG& fadeOut) override
//       {
//           if (kind == 2)
//               start -= start % 1000;  // the start edge snaps to 1000
//       }
//       void onMoveSelDrag(IATimeLine* line, LONG& accept) override { accept = 0; }
//   };
//   MyEvents events;
//   events.connect(timeLines.get());  // disconnected again by the destructor
//
// One handler per event of nuv/TimeLinesEventTable.h, named on + the event's
// name, with the arguments in the table's order: by-value arguments as
// values, the answers (REF) as LONG& whose value the control reads after
// the call.  Objects (IATimeLine*, IASelection*) are borrowed for the call;
// keep one with a ComPtr.  Every handler does nothing by default.
//
// Threads: the control calls its sinks on its UI thread, so handlers run
// there; connect, disconnect and the destructor belong to that thread too.
// The object the control holds is a small reference-counted relay: after
// disconnect (or destruction) a call that still reaches it is ignored, so
// the sink may live on the stack or as a member, in any order with the
// control.
#pragma once

#include <nuv/ComInterfaces.h>
#include <nuv/ComPtr.h>
#include <nuv/TimeLinesEventInfo.h>
#include <nuv/TimeLinesInterfaces.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <tuple>
#include <utility>

namespace nuv {

class TimeLinesEvents {
public:
    TimeLinesEvents();
    virtual ~TimeLinesEvents();
    TimeLinesEvents(const TimeLinesEvents&) = delete;
    TimeLinesEvents& operator=(const TimeLinesEvents&) = delete;

    // Connects to the events of a control (any of its interfaces), after
    // disconnecting from an earlier one; the control's failure otherwise.
    HRESULT connect(IUnknown* control);
    void disconnect();
    bool isConnected() const { return static_cast<bool>(m_point); }

    // The dispatch interface the control calls: for a host that connects it
    // by itself or passes calls on to it.
    IDispatch* dispatch() const;

    // Calls the handler of one event with arguments as the control packs
    // them (rgvarg, the last argument first).  DISP_E_MEMBERNOTFOUND for an
    // unknown id, DISP_E_BADPARAMCOUNT or DISP_E_TYPEMISMATCH (the argument
    // in *argErr) for arguments the handler cannot take.
    HRESULT invokeHandler(DISPID id, DISPPARAMS* params, UINT* argErr = nullptr);

protected:
#define NUV_EVENT_HANDLER(id, Name, ...) \
    virtual void on##Name(__VA_ARGS__) {}
#define NUV_EVENT_HANDLER_IN(Type, Name) [[maybe_unused]] Type Name
#define NUV_EVENT_HANDLER_REF(Type, Name) [[maybe_unused]] Type& Name
    NUV_TIMELINES_EVENTS(NUV_EVENT_HANDLER, NUV_EVENT_HANDLER_IN, NUV_EVENT_HANDLER_REF)
#undef NUV_EVENT_HANDLER
#undef NUV_EVENT_HANDLER_IN
#undef NUV_EVENT_HANDLER_REF

private:
    class Relay;
    Relay* m_relay;
    ComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
};

namespace detail {

// ---- reading one event argument into the handler's parameter type ----

template <class T>
T scalarField(const VARIANT& v);
template <>
inline SHORT scalarField<SHORT>(const VARIANT& v) { return v.vt & VT_BYREF ? *v.piVal : v.iVal; }
template <>
inline LONG scalarField<LONG>(const VARIANT& v) { return v.vt & VT_BYREF ? *v.plVal : v.lVal; }
template <>
inline BYTE scalarField<BYTE>(const VARIANT& v) { return v.vt & VT_BYREF ? *v.pbVal : v.bVal; }

// A value: its own type (also by reference), else converted.
template <class T>
class EventValueReader {
public:
    bool read(const VARIANT& v)
    {
        constexpr VARTYPE vt = kEventArgumentVt<T>;
        if (v.vt == vt || (v.vt == (vt | VT_BYREF) && v.byref)) {
            m_value = scalarField<T>(v);
            return true;
        }
        VARIANT converted;
        VariantInit(&converted);
        if (FAILED(VariantChangeType(&converted, &v, 0, vt)))
            return false;
        m_value = scalarField<T>(converted);
        VariantClear(&converted);
        return true;
    }
    T get() const { return m_value; }

private:
    T m_value{};
};

// An answer: the caller's variable; a value passed by value is read into a
// local whose changes are dropped.
class EventAnswerReader {
public:
    EventAnswerReader() = default;
    EventAnswerReader(const EventAnswerReader&) = delete;
    EventAnswerReader& operator=(const EventAnswerReader&) = delete;

    bool read(const VARIANT& v)
    {
        if (v.vt == (VT_I4 | VT_BYREF) && v.plVal) {
            m_target = v.plVal;
            return true;
        }
        if (v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal && v.pvarVal->vt == VT_I4) {
            m_target = &v.pvarVal->lVal;
            return true;
        }
        EventValueReader<LONG> value;
        if (!value.read(v))
            return false;
        m_local = value.get();
        m_target = &m_local;
        return true;
    }
    LONG& get() const { return *m_target; }

private:
    LONG m_local = 0;
    LONG* m_target = &m_local;
};

// An object: asked for the handler's interface and referenced for the call.
template <class I>
class EventObjectReader {
public:
    bool read(const VARIANT& v)
    {
        IUnknown* object = nullptr;
        if (v.vt == VT_DISPATCH)
            object = v.pdispVal;
        else if (v.vt == VT_UNKNOWN)
            object = v.punkVal;
        else if (v.vt != VT_EMPTY && v.vt != VT_NULL)
            return false;
        return !object || SUCCEEDED(object->QueryInterface(I::iid(), m_object.putVoid()));
    }
    I* get() const { return m_object.get(); }

private:
    ComPtr<I> m_object;
};

template <class P>
struct EventReaderOf {
    using type = EventValueReader<P>;
};
template <>
struct EventReaderOf<LONG&> {
    using type = EventAnswerReader;
};
template <class I>
struct EventReaderOf<I*> {
    using type = EventObjectReader<I>;
};

template <class Sink, class... P, std::size_t... I>
HRESULT callEventHandler(Sink& sink, void (Sink::*handler)(P...), const DISPPARAMS* params, UINT* argErr,
                         std::index_sequence<I...>)
{
    constexpr UINT count = sizeof...(P);
    const UINT given = params ? params->cArgs : 0;
    if (given != count)
        return DISP_E_BADPARAMCOUNT;
    if (count > 0 && !params->rgvarg)
        return E_INVALIDARG;
    [[maybe_unused]] std::tuple<typename EventReaderOf<P>::type...> readers;
    UINT failed = count;
    // rgvarg holds the last argument first.
    const bool read = ((std::get<I>(readers).read(params->rgvarg[count - 1 - I]) || (failed = I, false)) && ...);
    if (!read) {
        if (argErr)
            *argErr = count - 1 - failed;
        return DISP_E_TYPEMISMATCH;
    }
    (sink.*handler)(std::get<I>(readers).get()...);
    return S_OK;
}

template <class Sink, class... P>
HRESULT callEventHandler(Sink& sink, void (Sink::*handler)(P...), const DISPPARAMS* params, UINT* argErr)
{
    return callEventHandler(sink, handler, params, argErr, std::index_sequence_for<P...>{});
}

}  // namespace detail

// The IDispatch the control holds; it passes calls on while attached.
class TimeLinesEvents::Relay final : public IDispatch {
public:
    explicit Relay(TimeLinesEvents* target) : m_target(target) {}
    void detach() { m_target = nullptr; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IATimeLinesEvents) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) override
    {
        if (typeInfo)
            *typeInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT* argErr) override
    {
        TimeLinesEvents* target = m_target;
        if (!target)
            return S_OK;  // disconnected: a call still on its way
        // No exception leaves a sink.
        try {
            return target->invokeHandler(id, params, argErr);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }

private:
    ~Relay() = default;
    std::atomic<ULONG> m_refs{1};
    TimeLinesEvents* m_target;  // UI thread only
};

inline TimeLinesEvents::TimeLinesEvents() : m_relay(new Relay(this)) {}

inline TimeLinesEvents::~TimeLinesEvents()
{
    disconnect();
    m_relay->detach();
    m_relay->Release();
}

inline IDispatch* TimeLinesEvents::dispatch() const { return m_relay; }

inline HRESULT TimeLinesEvents::connect(IUnknown* control)
{
    disconnect();
    if (!control)
        return E_POINTER;
    ComPtr<IConnectionPointContainer> container;
    HRESULT hr = control->QueryInterface(IID_IConnectionPointContainer, container.putVoid());
    if (FAILED(hr) || !container)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    ComPtr<IConnectionPoint> point;
    hr = container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put());
    if (FAILED(hr) || !point)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    DWORD cookie = 0;
    hr = point->Advise(m_relay, &cookie);
    if (FAILED(hr))
        return hr;
    m_point = std::move(point);
    m_cookie = cookie;
    return S_OK;
}

inline void TimeLinesEvents::disconnect()
{
    if (ComPtr<IConnectionPoint> point = std::move(m_point))
        point->Unadvise(m_cookie);
    m_cookie = 0;
}

inline HRESULT TimeLinesEvents::invokeHandler(DISPID id, DISPPARAMS* params, UINT* argErr)
{
    switch (id) {
#define NUV_EVENT_CASE(id, Name, ...) \
    case id: return detail::callEventHandler(*this, &TimeLinesEvents::on##Name, params, argErr);
#define NUV_EVENT_CASE_ARGUMENT(Type, Name)
        NUV_TIMELINES_EVENTS(NUV_EVENT_CASE, NUV_EVENT_CASE_ARGUMENT, NUV_EVENT_CASE_ARGUMENT)
#undef NUV_EVENT_CASE
#undef NUV_EVENT_CASE_ARGUMENT
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace nuv
