// The typed sink's decoding of calls that do not come packed the way the
// control packs them, and its relay outliving the sink.
#include <nuv/NuvAudioTimeLines.h>
#include <nuv/TimeLinesEvents.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ChangeEvents final : public nuv::TimeLinesEvents {
public:
    std::vector<LONG> seen;  // kind, line, start as the handler saw them
    int calls = 0;

private:
    void onItemChangeing(LONG kind, LONG line, LONG, LONG& start, LONG&, LONG&, LONG&) override
    {
        seen = {kind, line, start};
        start = 777;
        ++calls;
    }
    void onPosChange() override { ++calls; }
};

VARIANT i4(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

TEST(TimeLinesEventsInvoke, ArgumentsThatAreNotTheControlsPackingAreConvertedOrRefused)
{
    ChangeEvents events;
    IDispatch* sink = events.dispatch();
    LONG start = 5, end = 6, fadeIn = 0, fadeOut = 0;
    auto byRef = [](LONG* value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4 | VT_BYREF;
        v.plVal = value;
        return v;
    };
    // rgvarg: the last argument first.
    VARIANT args[7] = {byRef(&fadeOut), byRef(&fadeIn), byRef(&end), byRef(&start), i4(0), i4(3), i4(2)};
    args[5].vt = VT_BSTR;  // the line index as text converts
    args[5].bstrVal = SysAllocString(u"3");
    DISPPARAMS params{args, nullptr, 7, 0};
    UINT argErr = 99;
    ASSERT_EQ(sink->Invoke(DISPID_ItemChangeing, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &argErr), S_OK);
    EXPECT_EQ(events.seen, (std::vector<LONG>{2, 3, 5}));
    EXPECT_EQ(start, 777);  // the answer reached the caller's variable

    // An answer passed by value is read; the handler's change stays local.
    VARIANT byValue = args[3];
    args[3] = i4(40);
    ASSERT_EQ(sink->Invoke(DISPID_ItemChangeing, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &argErr), S_OK);
    EXPECT_EQ(events.seen[2], 40);
    EXPECT_EQ(args[3].lVal, 40);
    args[3] = byValue;

    // Text that is no number: refused, naming the argument's rgvarg position.
    SysFreeString(args[5].bstrVal);
    args[5].bstrVal = SysAllocString(u"drums");
    EXPECT_EQ(sink->Invoke(DISPID_ItemChangeing, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 5u);
    SysFreeString(args[5].bstrVal);

    params.cArgs = 6;
    EXPECT_EQ(sink->Invoke(DISPID_ItemChangeing, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(sink->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(events.calls, 2);
}

TEST(TimeLinesEventsInvoke, TheRelayOutlivesItsSinkAndThenIgnoresCalls)
{
    ComPtr<IDispatch> relay;
    {
        ChangeEvents events;
        relay = ComPtr<IDispatch>(events.dispatch());  // as a control's snapshot of its sinks holds it
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        ASSERT_EQ(relay->Invoke(DISPID_PosChange, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(events.calls, 1);
    }
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(relay->Invoke(DISPID_PosChange, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
}

TEST(TimeLinesEventsInvoke, ConnectsToOneControlAtATime)
{
    ComPtr<IATimeLines> first, second;
    ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, first.putVoid()), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, second.putVoid()),
              S_OK);
    ChangeEvents events;
    ASSERT_EQ(events.connect(first.get()), S_OK);
    ASSERT_EQ(events.connect(second.get()), S_OK);  // leaves the first
    ComPtr<IAScale> scale;
    first->get_Scale(scale.put());
    scale->SelectionRange(100, 200);  // PosChange on the first control
    EXPECT_EQ(events.calls, 0);
    second->get_Scale(scale.put());
    scale->SelectionRange(100, 200);
    EXPECT_EQ(events.calls, 1);
    EXPECT_EQ(events.connect(nullptr), E_POINTER);
    EXPECT_FALSE(events.isConnected());
}

}  // namespace
