// The events of _IATimeLinesEvents as constant data, expanded from
// nuv/TimeLinesEventTable.h: for a host that prints, logs or forwards events
// by name, and for code generated from the table that wants to check itself
// at compile time (static_assert over kTimeLinesEvents).
#pragma once

#include <nuv/TimeLinesInterfaces.h>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <type_traits>

namespace nuv {

// The VARIANT type that carries an event argument of C++ type T.
template <class T>
inline constexpr VARTYPE kEventArgumentVt = VT_EMPTY;
template <>
inline constexpr VARTYPE kEventArgumentVt<SHORT> = VT_I2;
template <>
inline constexpr VARTYPE kEventArgumentVt<LONG> = VT_I4;
template <>
inline constexpr VARTYPE kEventArgumentVt<BYTE> = VT_UI1;
template <>
inline constexpr VARTYPE kEventArgumentVt<IATimeLine*> = VT_DISPATCH;
template <>
inline constexpr VARTYPE kEventArgumentVt<IASelection*> = VT_DISPATCH;

struct TimeLinesEventArgument {
    const char* name = nullptr;
    VARTYPE vt = VT_EMPTY;      // as the control sends it: VT_BYREF | VT_I4 for an answer
    const IID* iid = nullptr;   // the interface of a VT_DISPATCH argument
    constexpr bool byReference() const { return (vt & VT_BYREF) != 0; }
};

inline constexpr int kMaxEventArguments = 7;

struct TimeLinesEventInfo {
    DISPID id = 0;
    const char* name = nullptr;
    int argumentCount = 0;
    TimeLinesEventArgument arguments[kMaxEventArguments]{};

    constexpr TimeLinesEventInfo(DISPID eventId, const char* eventName,
                                 std::initializer_list<TimeLinesEventArgument> eventArguments)
        : id(eventId), name(eventName), argumentCount(static_cast<int>(eventArguments.size()))
    {
        int next = 0;
        for (const TimeLinesEventArgument& argument : eventArguments)
            arguments[next++] = argument;
    }
};

namespace detail {

template <class T>
constexpr TimeLinesEventArgument eventArgument(const char* name, bool byReference)
{
    static_assert(kEventArgumentVt<T> != VT_EMPTY, "an event argument type without a VARIANT form");
    TimeLinesEventArgument argument;
    argument.name = name;
    argument.vt = static_cast<VARTYPE>(kEventArgumentVt<T> | (byReference ? VT_BYREF : 0));
    if constexpr (kEventArgumentVt<T> == VT_DISPATCH)
        argument.iid = &std::remove_pointer_t<T>::iid();
    return argument;
}

}  // namespace detail

#define NUV_EVENT_INFO(id, Name, ...) TimeLinesEventInfo{id, #Name, {__VA_ARGS__}},
#define NUV_EVENT_INFO_IN(Type, Name) detail::eventArgument<Type>(#Name, false)
#define NUV_EVENT_INFO_REF(Type, Name) detail::eventArgument<Type>(#Name, true)
// In dispatch-id order: kTimeLinesEvents[id - 1] is the event with that id.
inline constexpr TimeLinesEventInfo kTimeLinesEvents[] = {
    NUV_TIMELINES_EVENTS(NUV_EVENT_INFO, NUV_EVENT_INFO_IN, NUV_EVENT_INFO_REF)};
#undef NUV_EVENT_INFO
#undef NUV_EVENT_INFO_IN
#undef NUV_EVENT_INFO_REF

inline constexpr int kTimeLinesEventCount = static_cast<int>(std::size(kTimeLinesEvents));

// The event with this dispatch id, or null.
constexpr const TimeLinesEventInfo* findTimeLinesEvent(DISPID id)
{
    return id >= 1 && id <= kTimeLinesEventCount ? &kTimeLinesEvents[id - 1] : nullptr;
}

namespace detail {
constexpr bool eventsInIdOrder()
{
    for (int i = 0; i < kTimeLinesEventCount; ++i)
        if (kTimeLinesEvents[i].id != i + 1 || kTimeLinesEvents[i].argumentCount > kMaxEventArguments)
            return false;
    return true;
}
static_assert(eventsInIdOrder(), "the event table lists ids 1, 2, 3, ... in order");
}  // namespace detail

}  // namespace nuv
