#include "WidgetEventSink.h"

#include "TimeLinesEventList.h"

#include <nuv/qt/TimeLinesWidget.h>

#include <tuple>
#include <type_traits>
#include <utility>

namespace nuv::qt {
namespace {

// One argument of an event, read from its VARIANT for the signal's
// parameter type T.  A value of the wrong type reads as zero (or null).
template <class T>
struct Argument;

template <>
struct Argument<SHORT> {
    SHORT value;
    explicit Argument(const VARIANT& v) : value(v.vt == VT_I2 ? v.iVal : v.vt == VT_I4 ? SHORT(v.lVal) : SHORT(0)) {}
    SHORT get() const { return value; }
};

template <>
struct Argument<LONG> {
    LONG value;
    explicit Argument(const VARIANT& v) : value(v.vt == VT_I4 ? v.lVal : v.vt == VT_I2 ? LONG(v.iVal) : 0) {}
    LONG get() const { return value; }
};

template <>
struct Argument<BYTE> {
    BYTE value;
    explicit Argument(const VARIANT& v) : value(v.vt == VT_UI1 ? v.bVal : BYTE(0)) {}
    BYTE get() const { return value; }
};

// The control's own variable: what a slot writes, the control reads back.
template <>
struct Argument<LONG&> {
    LONG* value;
    explicit Argument(const VARIANT& v)
        : value(v.vt == (VT_I4 | VT_BYREF) && v.plVal ? v.plVal : &unanswered())
    {
    }
    LONG& get() const { return *value; }
    // Where a slot's answer goes when the event carried no reference.
    static LONG& unanswered()
    {
        thread_local LONG scratch = 0;
        return scratch;
    }
};

template <class Interface>
struct Argument<Interface*> {
    ComPtr<Interface> value;
    explicit Argument(const VARIANT& v)
    {
        if (v.vt == VT_DISPATCH && v.pdispVal)
            v.pdispVal->QueryInterface(Interface::iid(), value.putVoid());
    }
    Interface* get() const { return value.get(); }
};

template <class... Args, size_t... I>
void emitDecoded(TimeLinesWidget& widget, void (TimeLinesWidget::*signal)(Args...), const DISPPARAMS& params,
                 std::index_sequence<I...>)
{
    // The dispatch convention passes the last argument first.
    std::tuple<Argument<Args>...> arguments{Argument<Args>(params.rgvarg[sizeof...(Args) - 1 - I])...};
    (widget.*signal)(std::get<I>(arguments).get()...);
}

template <class... Args>
void emitDecoded(TimeLinesWidget& widget, void (TimeLinesWidget::*signal)(Args...), const DISPPARAMS* params)
{
    if constexpr (sizeof...(Args) == 0) {
        (widget.*signal)();
    } else {
        if (!params || params->cArgs != sizeof...(Args) || !params->rgvarg)
            return;  // not the event's arguments: no signal rather than made-up values
        emitDecoded(widget, signal, *params, std::index_sequence_for<Args...>{});
    }
}

// Each signal has exactly the argument types the list gives its event.
#define NUV_QT_CHECK_SIGNAL(id, signal, ...)                                                   \
    static_assert(std::is_same_v<decltype(&TimeLinesWidget::signal), void (TimeLinesWidget::*)(__VA_ARGS__)>, \
                  #signal " does not match its event");
NUV_QT_TIMELINES_EVENTS(NUV_QT_CHECK_SIGNAL)
#undef NUV_QT_CHECK_SIGNAL

}  // namespace

void WidgetEventSink::onEvent(DISPID id, const DISPPARAMS* params)
{
    switch (id) {
#define NUV_QT_EMIT(id, signal, ...)                              \
    case id:                                                      \
        emitDecoded(m_widget, &TimeLinesWidget::signal, params);  \
        break;
        NUV_QT_TIMELINES_EVENTS(NUV_QT_EMIT)
#undef NUV_QT_EMIT
    default:
        break;
    }
}

}  // namespace nuv::qt
