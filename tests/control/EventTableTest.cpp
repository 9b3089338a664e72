// The event table against what is made from it: the control's senders (the
// arguments each packs), the type library's description of the event
// interface, and the typed sink nuv::TimeLinesEvents (the handler each call
// reaches, with the values sent, and the answers that go back).
#include "control/RecordingSink.h"
#include "events/EventSender.h"
#include "model/RecordingSinkList.h"
#include "platform/com/TypeDescription.h"
#include "support/CoCreate.h"

#include <nuv/TimeLinesEventExpansion.h>
#include <nuv/TimeLinesEvents.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace nuv::test {
namespace {

// A value for each argument, told apart by the argument's name (names are
// unique within an event).
LONG nameValue(const char* name)
{
    // An FNV-1a hash, relying on unsigned arithmetic wrapping around. The result is reduced to 1
    // to 100, so it survives a cast to a type as narrow as a byte and differs from the zero a
    // recorded argument starts with.
    uint32_t hash = 2166136261u;
    for (const char* c = name; *c; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    return static_cast<LONG>(hash % 100 + 1);
}

// The objects the events carry.
struct Objects {
    // Events carry plain interface pointers, so these owners must outlive the calls and the
    // identity comparisons made after them.
    ComPtr<IATimeLine> line = coCreate<IATimeLine>(CLSID_CATimeLine);
    ComPtr<IASelection> selection = coCreate<IASelection>(CLSID_CASelection);
};

// The answers passed by reference: one variable per name, starting at the
// name's value (arguments are evaluated in no fixed order).
struct Answers {
    std::map<std::string, LONG> values;
    // Returns an address inside the map. Map nodes do not move when further names are inserted, so
    // earlier pointers stay valid while the remaining arguments of the same event are built.
    LONG* next(const char* name)
    {
        LONG& value = values[name];
        value = nameValue(name);
        return &value;
    }
};

template <class T>
T sample(const char* name, Objects& objects, Answers&)
{
    if constexpr (std::is_same_v<T, IATimeLine*>)
        return objects.line.get();
    else if constexpr (std::is_same_v<T, IASelection*>)
        return objects.selection.get();
    else
        return static_cast<T>(nameValue(name));
}
// By-reference arguments need real storage that can be read after the call; the general template
// would try to cast a number to a pointer.
template <>
LONG* sample<LONG*>(const char* name, Objects&, Answers& answers)
{
    return answers.next(name);
}

// Fires one event of the table through its sender, every argument its sample.
void fireWithSamples(events::EventSender& sender, DISPID id, Objects& objects, Answers& answers)
{
// Each argument arrives as a parenthesised pair. Placing it directly after NUV_SAMPLE_I turns it
// into that macro's argument list, which separates the type from the name.
#define NUV_SAMPLE(pair) NUV_SAMPLE_I pair
#define NUV_SAMPLE_I(Type, Name) sample<Type>(#Name, objects, answers)
#define NUV_FIRE(eventId, Name, ...)                                        \
    case eventId: sender.fire##Name(NUV_EVENT_EACH(NUV_SAMPLE, __VA_ARGS__)); return;
    switch (id) {
        // Expands to one case per event of the table. The last macro makes by-reference arguments
        // LONG*, which selects the specialised sample above.
        NUV_TIMELINES_EVENTS(NUV_FIRE, NUV_EVENT_PAIR_IN, NUV_EVENT_PAIR_REF_POINTER)
    default: FAIL() << "no sender for event " << id;
    }
#undef NUV_FIRE
#undef NUV_SAMPLE
#undef NUV_SAMPLE_I
}

// COM compares objects by their IUnknown, since pointers to different interfaces of one object may
// differ. The reference taken here is gone on return, so the result is fit for comparison and not
// for calls. Null stays null.
IUnknown* identity(IUnknown* object)
{
    ComPtr<IUnknown> unknown;
    if (object)
        object->QueryInterface(IID_IUnknown, unknown.putVoid());
    return unknown.get();  // the object outlives the test's use of the pointer
}

TEST(EventTable, SendersPackWhatTheTableSays)
{
    Objects objects;
    RecordingSinkList sinks;
    events::EventSender sender;
    sender.setSinkSource(&sinks);
    // Pins the size of the table: adding or removing an event means changing this number on
    // purpose.
    ASSERT_EQ(kTimeLinesEventCount, 28);
    for (const TimeLinesEventInfo& event : kTimeLinesEvents) {
        SCOPED_TRACE(event.name);
        sinks.sink->events.clear();
        // The sink answers each by-reference argument with its value + 1000.
        sinks.sink->onEvent = [](DISPID, DISPPARAMS* params) {
            for (UINT i = 0; i < params->cArgs; ++i)
                if (params->rgvarg[i].vt == (VT_I4 | VT_BYREF))
                    *params->rgvarg[i].plVal += 1000;
        };
        Answers answers;
        fireWithSamples(sender, event.id, objects, answers);
        ASSERT_EQ(sinks.sink->events.size(), 1u);
        const RecordedEvent& sent = sinks.sink->events[0];
        EXPECT_EQ(sent.id, event.id);
        EXPECT_EQ(sent.flags, DISPATCH_METHOD);
        ASSERT_EQ(sent.args.size(), static_cast<size_t>(event.argumentCount));
        int answer = 0;
        // The sink stores arguments in call order, so index i means the same argument in the
        // record and in the table.
        for (int i = 0; i < event.argumentCount; ++i) {
            const TimeLinesEventArgument& argument = event.arguments[i];
            SCOPED_TRACE(argument.name);
            EXPECT_EQ(sent.args[i].vt, argument.vt);
            if (argument.vt == VT_DISPATCH) {
                const bool isLine = *argument.iid == IID_IATimeLine;
                EXPECT_EQ(identity(sent.args[i].object),
                          identity(isLine ? static_cast<IUnknown*>(objects.line.get()) : objects.selection.get()));
            } else {
                // The sink records a by-reference value before it runs onEvent. If a name's value
                // is 42, the record holds 42 and the caller's variable ends at 1042.
                EXPECT_EQ(sent.args[i].value, nameValue(argument.name));
            }
            if (argument.byReference()) {
                EXPECT_EQ(answers.values[argument.name], nameValue(argument.name) + 1000);
                ++answer;  // the sink's answer came back
            }
        }
        // Answers has one variable for each by-reference argument of the sender. Equal counts show
        // that the sender has none that the table leaves out.
        EXPECT_EQ(static_cast<size_t>(answer), answers.values.size());
    }
}

// What the type library says an argument is, in the form the control sends it.
struct DescribedArgument {
    VARTYPE vt = VT_EMPTY;
    IID iid{};
};

// Translates a declared type into the one used at run time. A type that is not a pointer stays as
// it is, a pointer to VT_I4 becomes VT_I4 | VT_BYREF, and a pointer to an interface becomes
// VT_DISPATCH together with that interface's id.
DescribedArgument described(ITypeInfo* info, const TYPEDESC& type)
{
    if (type.vt != VT_PTR)
        return {type.vt, {}};
    const TYPEDESC& pointee = *type.lptdesc;
    if (pointee.vt != VT_USERDEFINED)
        return {static_cast<VARTYPE>(pointee.vt | VT_BYREF), {}};
    ComPtr<ITypeInfo> referenced;
    EXPECT_EQ(info->GetRefTypeInfo(pointee.hreftype, referenced.put()), S_OK);
    TYPEATTR* attr = nullptr;
    EXPECT_EQ(referenced->GetTypeAttr(&attr), S_OK);
    // The id is copied before ReleaseTypeAttr, after which attr may no longer be read.
    const DescribedArgument result{VT_DISPATCH, attr->guid};
    referenced->ReleaseTypeAttr(attr);
    return result;
}

TEST(EventTable, TypeLibraryDescribesTheTable)
{
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(com::typeInfoOfInterface(DIID__IATimeLinesEvents, info.put()), S_OK);
    for (const TimeLinesEventInfo& event : kTimeLinesEvents) {
        SCOPED_TRACE(event.name);
        FUNCDESC* func = nullptr;
        // GetFuncDesc takes a zero-based position, not an id. This relies on the ids starting at 1
        // and following the order of declaration, so id 28 is at position 27; the next check
        // confirms the match.
        ASSERT_EQ(info->GetFuncDesc(static_cast<UINT>(event.id - 1), &func), S_OK);
        EXPECT_EQ(func->memid, event.id);
        ASSERT_EQ(func->cParams, event.argumentCount);
        // GetNames puts the name of the event first and its parameters after it, hence the extra
        // slot and the i + 1 below.
        BSTR raw[kMaxEventArguments + 1] = {};
        UINT count = 0;
        ASSERT_EQ(info->GetNames(event.id, raw, kMaxEventArguments + 1, &count), S_OK);
        std::vector<std::string> names;
        // The caller owns the strings GetNames returns; adopting each one frees it once its text
        // is copied.
        for (UINT i = 0; i < count; ++i)
            names.push_back(Bstr::adopt(raw[i]).utf8());
        ASSERT_EQ(names.size(), static_cast<size_t>(event.argumentCount) + 1);
        EXPECT_EQ(names[0], event.name);
        for (int i = 0; i < event.argumentCount; ++i) {
            const TimeLinesEventArgument& argument = event.arguments[i];
            EXPECT_EQ(names[i + 1], argument.name);
            const DescribedArgument type = described(info.get(), func->lprgelemdescParam[i].tdesc);
            EXPECT_EQ(type.vt, argument.vt) << argument.name;
            if (argument.vt == VT_DISPATCH) {
                EXPECT_TRUE(type.iid == *argument.iid) << argument.name;
            }
        }
        // The parameter descriptions belong to func, so it is released after the last of them is
        // read.
        info->ReleaseFuncDesc(func);
    }
}

// A typed sink that records every handler call: the event's id and its
// arguments in order (objects by identity); it answers each reference
// argument with its value + 1000.
class RecordingEvents final : public TimeLinesEvents {
public:
    struct Call {
        DISPID id = 0;
        std::vector<int64_t> args;
    };
    std::vector<Call> calls;

private:
    // T is named explicitly by the macro and not deduced, which keeps LONG& a reference. The
    // addition then changes the handler's own argument and so travels back to the sender.
    template <class T>
    static int64_t recorded(T argument)
    {
        if constexpr (std::is_same_v<T, LONG&>) {
            const LONG entered = argument;
            argument += 1000;
            return entered;
        } else if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<intptr_t>(identity(argument));
        } else {
            return argument;
        }
    }
#define NUV_RECORD_VALUE(pair) NUV_RECORD_VALUE_I pair
#define NUV_RECORD_VALUE_I(Type, Name) recorded<Type>(Name)
#define NUV_RECORD(eventId, Name, ...)                                                   \
    void on##Name(NUV_EVENT_EACH(NUV_EVENT_PARAMETER, __VA_ARGS__)) override                   \
    {                                                                                     \
        calls.push_back({eventId, {NUV_EVENT_EACH(NUV_RECORD_VALUE, __VA_ARGS__)}});            \
    }
    // Generates one override per event, with by-reference arguments as LONG&. A handler whose
    // signature differs from the base class fails to compile.
    NUV_TIMELINES_EVENTS(NUV_RECORD, NUV_EVENT_PAIR_IN, NUV_EVENT_PAIR_REF_REFERENCE)
#undef NUV_RECORD
#undef NUV_RECORD_VALUE
#undef NUV_RECORD_VALUE_I
};

// Stands in for the control's list of connected sinks and offers the sender exactly one, the
// dispatch side of the typed sink.
class RelaySinks final : public events::SinkList {
public:
    explicit RelaySinks(IDispatch* sink) : m_sink(sink) {}
    std::vector<ComPtr<IDispatch>> sinksSnapshot() override { return {m_sink}; }

private:
    ComPtr<IDispatch> m_sink;
};

TEST(EventTable, EveryEventReachesItsTypedHandlerAndTheAnswersGoBack)
{
    Objects objects;
    // Declared before the relay and the sender, so it is destroyed after both.
    RecordingEvents typed;
    RelaySinks sinks(typed.dispatch());
    events::EventSender sender;
    sender.setSinkSource(&sinks);
    for (const TimeLinesEventInfo& event : kTimeLinesEvents) {
        SCOPED_TRACE(event.name);
        typed.calls.clear();
        Answers answers;
        fireWithSamples(sender, event.id, objects, answers);
        ASSERT_EQ(typed.calls.size(), 1u);
        EXPECT_EQ(typed.calls[0].id, event.id);
        ASSERT_EQ(typed.calls[0].args.size(), static_cast<size_t>(event.argumentCount));
        for (int i = 0; i < event.argumentCount; ++i) {
            const TimeLinesEventArgument& argument = event.arguments[i];
            SCOPED_TRACE(argument.name);
            if (argument.vt == VT_DISPATCH) {
                const bool isLine = *argument.iid == IID_IATimeLine;
                EXPECT_EQ(typed.calls[0].args[i],
                          reinterpret_cast<intptr_t>(identity(
                              isLine ? static_cast<IUnknown*>(objects.line.get()) : objects.selection.get())));
            } else {
                EXPECT_EQ(typed.calls[0].args[i], nameValue(argument.name));
            }
            if (argument.byReference()) {
                // The answer has passed from the handler's reference through the event's arguments
                // into the variable whose address the sender was given.
                EXPECT_EQ(answers.values[argument.name], nameValue(argument.name) + 1000);
            }
        }
    }
}

}  // namespace
}  // namespace nuv::test
