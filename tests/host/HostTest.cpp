// The library as a host application sees it: only the public header, every
// object created through CoCreateInstance, events through a connection point.
#include <nuv/NuvAudioTimeLines.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Event {
    DISPID id;
    std::vector<VARIANT> args;  // in call order; copies of the values
};

// A host's event sink: a bare IDispatch that records each call.
class Sink final : public IDispatch {
public:
    std::vector<Event> events;

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return --m_refs; }  // lives on the test's stack
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        EXPECT_EQ(flags, DISPATCH_METHOD);
        Event e{id, {}};
        for (UINT i = params->cArgs; i-- > 0;)
            e.args.push_back(params->rgvarg[i]);
        events.push_back(e);
        return S_OK;
    }
    std::vector<DISPID> ids() const
    {
        std::vector<DISPID> result;
        for (const auto& e : events)
            result.push_back(e.id);
        return result;
    }
    ULONG refs() const { return m_refs; }

private:
    ULONG m_refs = 0;
};

template <class T>
ComPtr<T> create(const CLSID& clsid)
{
    ComPtr<T> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, T::iid(), object.putVoid()), S_OK);
    return object;
}

HRESULT invoke(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT> argsInCallOrder, VARIANT* result)
{
    std::vector<VARIANT> reversed(argsInCallOrder.rbegin(), argsInCallOrder.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    EXCEPINFO info{};
    UINT argErr = 0;
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &info, &argErr);
}

VARIANT i4(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

class Host : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        control = create<IATimeLines>(CLSID_CATimeLines);
        ASSERT_TRUE(control);
    }
    void TearDown() override
    {
        control = nullptr;
        CoUninitialize();
    }
    DWORD connect(Sink& sink)
    {
        ComPtr<IConnectionPointContainer> container = control.as<IConnectionPointContainer>();
        EXPECT_TRUE(container);
        EXPECT_EQ(container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put()), S_OK);
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(&sink, &cookie), S_OK);
        return cookie;
    }

    ComPtr<IATimeLines> control;
    ComPtr<IConnectionPoint> point;
};

}  // namespace

TEST_F(Host, AllSevenClassesAreCreatableWithTheirDefaults)
{
    auto selection = create<IASelection>(CLSID_CASelection);
    auto line = create<IATimeLine>(CLSID_CATimeLine);
    auto markers = create<IAMarkers>(CLSID_CAMarkers);
    auto scale = create<IAScale>(CLSID_CAScale);
    auto options = create<IAScrollBarOptions>(CLSID_CAScrollBarOptions);
    auto colors = create<IAItemColors>(CLSID_CAItemColors);
    ASSERT_TRUE(selection && line && markers && scale && options && colors);

    LONG value = -1;
    selection->get_EndPos(&value);
    EXPECT_EQ(value, 10);
    line->get_Height(&value);
    EXPECT_EQ(value, 30);
    markers->get_Count(&value);
    EXPECT_EQ(value, 0);
    options->get_Width(&value);
    EXPECT_EQ(value, 16);
    ScrollVisibleType visible = vtNo;
    options->get_Visible(&visible);
    EXPECT_EQ(visible, vtAuto);

    // Class ids the library does not serve are refused.
    ComPtr<IUnknown> none;
    EXPECT_EQ(CoCreateInstance(IID_IATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, none.putVoid()),
              REGDB_E_CLASSNOTREG);
}

TEST_F(Host, ControlDefaultsBoundsAndSideEffects)
{
    LONG value = 0;
    control->get_LineHeight(&value);
    EXPECT_EQ(value, 60);
    control->GetLengthHeader(&value);
    EXPECT_EQ(value, 66);
    control->get_SelectedIndex(&value);
    EXPECT_EQ(value, -1);
    double rate = 0;
    control->get_RecalcFramerate(&rate);
    EXPECT_EQ(rate, 48000.0);

    ComPtr<IAScrollBarOptions> vScroll;
    ASSERT_EQ(control->get_VScroll(vScroll.put()), S_OK);
    ASSERT_EQ(control->put_LineHeight(5), S_OK);
    control->get_LineHeight(&value);
    EXPECT_EQ(value, 10);
    vScroll->get_LargeChange(&value);
    EXPECT_EQ(value, 10);
    vScroll->get_SmallChange(&value);
    EXPECT_EQ(value, 1);

    ASSERT_EQ(control->put_Chamfer(6), S_OK);  // limit is now 5
    control->get_Chamfer(&value);
    EXPECT_EQ(value, 6);
    ASSERT_EQ(control->put_Chamfer(5), S_OK);
    control->get_Chamfer(&value);
    EXPECT_EQ(value, 5);

    // A new line takes the control's line height and its index.
    ComPtr<IATimeLine> line;
    ASSERT_EQ(control->Add(line.put()), S_OK);
    ASSERT_TRUE(line);
    line->get_Height(&value);
    EXPECT_EQ(value, 10);
    control->get_Count(&value);
    EXPECT_EQ(value, 1);
    line->get_Index(&value);
    EXPECT_EQ(value, 0);
}

TEST_F(Host, EventsArriveWithTheirIdsAndArgumentsInOrder)
{
    Sink sink;
    connect(sink);
    ComPtr<IATimeLine> a, b;
    ASSERT_EQ(control->Add(a.put()), S_OK);
    ASSERT_EQ(control->Add(b.put()), S_OK);
    sink.events.clear();

    ASSERT_EQ(control->put_SelectedIndex(1), S_OK);
    ASSERT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_SelectItem}));
    ASSERT_EQ(sink.events[0].args.size(), 1u);
    EXPECT_EQ(sink.events[0].args[0].vt, VT_I4);
    EXPECT_EQ(sink.events[0].args[0].lVal, 1);

    sink.events.clear();
    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    ASSERT_EQ(scale->SelectionRange(100, 200), S_OK);
    EXPECT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_PosChange}));
    EXPECT_TRUE(sink.events[0].args.empty());

    sink.events.clear();
    ComPtr<IAMarkers> markers;
    ASSERT_EQ(control->get_Markers(markers.put()), S_OK);
    LONG index = -1;
    markers->Add(10, &index);
    markers->Add(20, &index);
    markers->Add(30, &index);
    sink.events.clear();
    ASSERT_EQ(markers->SetMarker(0, 25, &index), S_OK);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_MarkerPosChange}));
    ASSERT_EQ(sink.events[0].args.size(), 2u);
    EXPECT_EQ(sink.events[0].args[0].lVal, 0);  // OldIndex first
    EXPECT_EQ(sink.events[0].args[1].lVal, 1);

    sink.events.clear();
    scale = nullptr;
    markers = nullptr;
    a = nullptr;
    b = nullptr;
    point = nullptr;
    control = nullptr;  // the final release fires EndDrawing and lets go of the sink
    EXPECT_EQ(sink.ids(), (std::vector<DISPID>{DISPID_EndDrawing}));
    EXPECT_EQ(sink.refs(), 0u);
}

TEST_F(Host, DispatchCallsReachTheSameStateAsDirectCalls)
{
    ComPtr<IDispatch> dispatch = control.as<IDispatch>();
    ASSERT_TRUE(dispatch);
    VARIANT result;
    VariantInit(&result);

    // LineHeight (13) put and get.
    ASSERT_EQ(invoke(dispatch.get(), 13, DISPATCH_PROPERTYPUT, {i4(3)}, nullptr), S_OK);
    LONG value = 0;
    control->get_LineHeight(&value);
    EXPECT_EQ(value, 10);
    ASSERT_EQ(invoke(dispatch.get(), 13, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 10);

    // Superposition (43) is a boolean: 1 is not true.
    VARIANT one;
    VariantInit(&one);
    one.vt = VT_BOOL;
    one.boolVal = 1;
    ASSERT_EQ(invoke(dispatch.get(), 43, DISPATCH_PROPERTYPUT, {one}, nullptr), S_OK);
    VariantClear(&result);
    ASSERT_EQ(invoke(dispatch.get(), 43, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);

    // Add (3) returns the new line; Count (4) sees it.
    VariantClear(&result);
    ASSERT_EQ(invoke(dispatch.get(), 3, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    EXPECT_NE(result.pdispVal, nullptr);
    VariantClear(&result);
    ASSERT_EQ(invoke(dispatch.get(), 4, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 1);

    // SetAdditionalParam (83) with the case-sensitive key.
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(u"EndMarkerPos");
    ASSERT_EQ(invoke(dispatch.get(), 83, DISPATCH_METHOD, {key, i4(0)}, nullptr), S_OK);
    VariantClear(&key);

    // GetLengthHeader (74) and GetMoveCursorPos (40) as methods with a return value.
    VariantClear(&result);
    ASSERT_EQ(invoke(dispatch.get(), 74, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 66);
    VariantClear(&result);
    ASSERT_EQ(invoke(dispatch.get(), 40, DISPATCH_METHOD, {}, &result), S_OK);
    EXPECT_EQ(result.lVal, -1);

    // Names resolve to the same ids.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"recalcframerate")};
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 35);
    VariantClear(&result);
}
