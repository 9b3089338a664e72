// Argument marshalling of the dispatch invoker, driven through Invoke with
// VARIANTs as a script host sends them.
#include "DispatchShapes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dispatch_test {
namespace {

class DispatchArgs : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_liveAtStart = nuv::com::liveObjectCount().load();
        shapes = Shapes::create();
    }
    void TearDown() override
    {
        shapes = nullptr;
        EXPECT_EQ(nuv::com::liveObjectCount().load(), m_liveAtStart) << "objects leaked or over-released";
    }
    IDispatch* dispatch() { return static_cast<ITestShapes*>(shapes.get()); }

    ComPtr<Shapes> shapes;

private:
    long m_liveAtStart = 0;
};

SAFEARRAY* byteArray(std::initializer_list<BYTE> bytes)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    std::memcpy(array->pvData, bytes.begin(), bytes.size());
    return array;
}

TEST_F(DispatchArgs, ScalarParametersConvertFromWhatScriptsSend)
{
    // Strings, booleans and reals into integers; a negative VT_I4 into a colour.
    ASSERT_EQ(call(dispatch(), 1, DISPATCH_METHOD,
                   {text(" 42 "), vBool(true), r8(200.0), i4(3), r8(0.5), i4(static_cast<LONG>(0x8000000F)),
                    i4(-5), i2(2)}),
              S_OK);
    const ScalarArgs& got = shapes->scalars;
    EXPECT_EQ(got.l, 42);
    EXPECT_EQ(got.s, -1);
    EXPECT_EQ(got.b, 200);
    EXPECT_EQ(got.d, 3.0);
    EXPECT_EQ(got.f, 0.5f);
    EXPECT_EQ(got.c, 0x8000000Fu);
    EXPECT_EQ(got.p, -5);
    EXPECT_EQ(got.a, aCentre);

    // References are read through; a colour beyond INT32_MAX arrives as a real; 64-bit handles keep all bits.
    LONG referenced = 1234;
    Var inner;
    inner.vt = VT_I2;
    inner.iVal = -7;
    ASSERT_EQ(call(dispatch(), 1, DISPATCH_METHOD,
                   {vRef(VT_I4, &referenced), vRef(VT_VARIANT, &inner), text("17"), text("1.25"), i4(-3),
                    r8(2147483663.0), i8(LONGLONG{1} << 40), text("1")}),
              S_OK);
    EXPECT_EQ(got.l, 1234);
    EXPECT_EQ(got.s, -7);
    EXPECT_EQ(got.b, 17);
    EXPECT_EQ(got.d, 1.25);
    EXPECT_EQ(got.f, -3.0f);
    EXPECT_EQ(got.c, 0x8000000Fu);
    EXPECT_EQ(got.p, LONG_PTR{1} << 40);
    EXPECT_EQ(got.a, aRight);
}

TEST_F(DispatchArgs, UnconvertibleArgumentNamesItsPositionAndSkipsTheCall)
{
    auto foreign = Shapes::create();
    struct Case {
        int parameter;  // in call order
        VARIANT bad;
    } cases[] = {
        {0, text("forty")},
        {0, i8(LONGLONG{1} << 40)},
        {1, i4(40000)},
        {2, i4(256)},
        {2, i4(-1)},
        {3, vNull()},
        {5, i8(LONGLONG{1} << 33)},
        {7, vObj(static_cast<ITestShapes*>(foreign.get()))},
    };
    for (auto& c : cases) {
        std::vector<VARIANT> args = {i4(1), i2(1), i4(1), r8(1), r8(1), i4(1), i4(1), i4(0)};
        args[c.parameter] = c.bad;
        UINT argErr = 1000;
        EXPECT_EQ(call(dispatch(), 1, DISPATCH_METHOD, args, nullptr, &argErr), DISP_E_TYPEMISMATCH)
            << "parameter " << c.parameter;
        EXPECT_EQ(argErr, 7u - c.parameter) << "parameter " << c.parameter;
    }
    EXPECT_TRUE(shapes->log.empty());
}

TEST_F(DispatchArgs, OmittedRetvalComesBackWithTheParameterType)
{
    shapes->flag = 5;  // booleans come back as stored
    shapes->color = 0x80000012;
    shapes->mode = stTime4;
    struct Case {
        DISPID id;
        VARTYPE vt;
        LONGLONG value;
    } cases[] = {
        {2, VT_BOOL, 5}, {3, VT_I2, 7}, {4, VT_UI4, 0x80000012}, {5, VT_I4, stTime4}, {18, VT_I8, 0x123456789},
    };
    for (const auto& c : cases) {
        Var result;
        ASSERT_EQ(call(dispatch(), c.id, DISPATCH_PROPERTYGET, {}, &result), S_OK) << c.id;
        EXPECT_EQ(result.vt, c.vt) << c.id;
        LONGLONG got = 0;
        switch (result.vt) {
        case VT_BOOL:
            got = result.boolVal;
            break;
        case VT_I2:
            got = result.iVal;
            break;
        case VT_UI4:
            got = result.ulVal;
            break;
        case VT_I4:
            got = result.lVal;
            break;
        case VT_I8:
            got = result.llVal;
            break;
        }
        EXPECT_EQ(got, c.value) << c.id;
    }

    Var rate, item;
    ASSERT_EQ(call(dispatch(), 9, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &rate), S_OK);
    EXPECT_EQ(rate.vt, VT_R8);
    EXPECT_EQ(rate.dblVal, 2.5);
    ASSERT_EQ(call(dispatch(), 6, DISPATCH_PROPERTYGET, {i4(1)}, &item), S_OK);
    ASSERT_EQ(item.vt, VT_BSTR);
    EXPECT_EQ(utf8(item.bstrVal), "one");

    // Objects come back as VT_DISPATCH with a reference for the caller.
    auto child = Shapes::create(3);
    shapes->child = ComPtr<ITestShapes>(child.get());
    const ULONG before = child->refs();
    {
        Var got;
        ASSERT_EQ(call(dispatch(), 8, DISPATCH_PROPERTYGET, {}, &got), S_OK);
        ASSERT_EQ(got.vt, VT_DISPATCH);
        EXPECT_EQ(nuv::com::implementationOf<Shapes>(got.pdispVal), child.get());
        EXPECT_EQ(child->refs(), before + 1);
    }
    EXPECT_EQ(child->refs(), before);

    // Without a result VARIANT the out-values are freed (the fixture checks objects; ASan strings).
    EXPECT_EQ(call(dispatch(), 8, DISPATCH_PROPERTYGET, {}), S_OK);
    EXPECT_EQ(call(dispatch(), 6, DISPATCH_PROPERTYGET, {i4(2)}), S_OK);
    EXPECT_EQ(child->refs(), before);
}

TEST_F(DispatchArgs, ScalarReferencesAreWrittenBack)
{
    LONG a = 10;
    Var b;
    b.vt = VT_I2;  // a VARIANT variable holding another type takes the parameter's type back
    b.iVal = 3;
    ASSERT_EQ(call(dispatch(), 11, DISPATCH_METHOD, {vRef(VT_I4, &a), vRef(VT_VARIANT, &b)}), S_OK);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b.vt, VT_I4);
    EXPECT_EQ(b.lVal, 10);

    // By value: the member runs on locals and the last one's output is the result.
    Var result;
    ASSERT_EQ(call(dispatch(), 11, DISPATCH_METHOD, {i4(1), i4(2)}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 1);

    // A reference to storage of another type is refused, as is a null reference.
    SHORT wrongType = 0;
    UINT argErr = 1000;
    EXPECT_EQ(call(dispatch(), 11, DISPATCH_METHOD, {vRef(VT_I2, &wrongType), i4(0)}, nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 1u);
    EXPECT_EQ(call(dispatch(), 11, DISPATCH_METHOD, {i4(0), vRef(VT_I4, nullptr)}), E_POINTER);

    // Colours written back into VT_I4 storage keep their bit pattern; enums go through VT_I4 storage.
    LONG colour = 0, mode = 0;
    shapes->color = 0x8000000F;
    shapes->mode = stTime2;
    ASSERT_EQ(call(dispatch(), 4, DISPATCH_PROPERTYGET, {vRef(VT_I4, &colour)}), S_OK);
    ASSERT_EQ(call(dispatch(), 5, DISPATCH_PROPERTYGET, {vRef(VT_I4, &mode)}), S_OK);
    EXPECT_EQ(static_cast<OLE_COLOR>(colour), 0x8000000Fu);
    EXPECT_EQ(mode, stTime2);
}

TEST_F(DispatchArgs, InOutStringsKeepOwnershipStraight)
{
    // VT_BYREF|VT_BSTR is in/out: the member's new string replaces the caller's, which is freed.
    BSTR direct = SysAllocString(u"a");
    ASSERT_EQ(call(dispatch(), 12, DISPATCH_METHOD, {vRef(VT_BSTR, &direct)}), S_OK);
    EXPECT_EQ(utf8(direct), "a!");
    SysFreeString(direct);

    // A getter's string replaces the caller's, in typed storage and in a VARIANT variable alike.
    shapes->items[0] = u"x";
    BSTR stale = SysAllocString(u"stale");
    ASSERT_EQ(call(dispatch(), 6, DISPATCH_PROPERTYGET, {i4(0), vRef(VT_BSTR, &stale)}), S_OK);
    EXPECT_EQ(utf8(stale), "x");
    SysFreeString(stale);

    // A VARIANT variable gets the new string; its old one is freed.
    Var variable;
    variable.vt = VT_BSTR;
    variable.bstrVal = SysAllocString(u"b");
    ASSERT_EQ(call(dispatch(), 12, DISPATCH_METHOD, {vRef(VT_VARIANT, &variable)}), S_OK);
    ASSERT_EQ(variable.vt, VT_BSTR);
    EXPECT_EQ(utf8(variable.bstrVal), "b!");

    Var number;
    number.vt = VT_I4;
    number.lVal = 5;
    ASSERT_EQ(call(dispatch(), 12, DISPATCH_METHOD, {vRef(VT_VARIANT, &number)}), S_OK);
    ASSERT_EQ(number.vt, VT_BSTR);
    EXPECT_EQ(utf8(number.bstrVal), "5!");

    // By value the caller's string is left alone and the output is the result.
    Var mine;
    mine.vt = VT_BSTR;
    mine.bstrVal = SysAllocString(u"c");
    Var result;
    {
        std::vector<VARIANT> reversed = {mine};
        DISPPARAMS params{reversed.data(), nullptr, 1, 0};
        ASSERT_EQ(dispatch()->Invoke(12, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    }
    EXPECT_EQ(utf8(mine.bstrVal), "c");
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(utf8(result.bstrVal), "c!");

    Var omitted;
    ASSERT_EQ(call(dispatch(), 12, DISPATCH_METHOD, {}, &omitted), S_OK);
    EXPECT_EQ(utf8(omitted.bstrVal), "!");
}

TEST_F(DispatchArgs, InterfaceParametersAreQueriedAndReferenced)
{
    auto child = Shapes::create(1);
    ITestShapes* childIface = child.get();
    ASSERT_EQ(call(dispatch(), 8, DISPATCH_PROPERTYPUTREF, {vObj(childIface, VT_UNKNOWN)}), S_OK);
    EXPECT_EQ(shapes->child.get(), childIface);

    ASSERT_EQ(call(dispatch(), 8, DISPATCH_PROPERTYPUTREF, {vEmpty()}), S_OK);
    EXPECT_EQ(shapes->child.get(), nullptr);

    // An object without the interface, or a number, is a type mismatch.
    class Plain final : public nuv::com::ComObject<Plain, IConnectionPointContainer> {
    public:
        HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
        HRESULT FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
    };
    auto plain = Plain::create();
    UINT argErr = 1000;
    EXPECT_EQ(call(dispatch(), 8, DISPATCH_PROPERTYPUTREF, {vObj(plain.get(), VT_UNKNOWN)}, nullptr, &argErr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    EXPECT_EQ(call(dispatch(), 8, DISPATCH_PROPERTYPUTREF, {i4(1)}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(shapes->child.get(), nullptr);
}

TEST_F(DispatchArgs, InOutInterfacesByValueByVariantAndByDispatchReference)
{
    // By value null: the member creates a parent that the invoker releases; the retval is the result.
    {
        Var result;
        ASSERT_EQ(call(dispatch(), 13, DISPATCH_METHOD, {i4(4), vEmpty()}, &result), S_OK);
        ASSERT_EQ(result.vt, VT_DISPATCH);
        EXPECT_EQ(nuv::com::implementationOf<Shapes>(result.pdispVal)->tag, 4);
    }

    // In a VARIANT variable: the created parent is written back with its reference.
    {
        Var parent, result;
        ASSERT_EQ(call(dispatch(), 13, DISPATCH_METHOD, {i4(5), vRef(VT_VARIANT, &parent)}, &result), S_OK);
        ASSERT_EQ(parent.vt, VT_DISPATCH);
        Shapes* created = nuv::com::implementationOf<Shapes>(parent.pdispVal);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->tag, -1);
        EXPECT_EQ(created->refs(), 1u);
    }

    // An existing parent in VT_BYREF|VT_DISPATCH storage reaches the member and stays unchanged.
    auto existing = Shapes::create(9);
    IDispatch* storage = static_cast<ITestShapes*>(existing.get());
    storage->AddRef();
    const ULONG refsBefore = existing->refs();
    ASSERT_EQ(call(dispatch(), 13, DISPATCH_METHOD, {i4(6), vRef(VT_DISPATCH, &storage)}), S_OK);
    EXPECT_EQ(shapes->lastParent, static_cast<ITestShapes*>(existing.get()));
    EXPECT_EQ(storage, static_cast<IDispatch*>(static_cast<ITestShapes*>(existing.get())));
    EXPECT_EQ(existing->refs(), refsBefore);
    storage->Release();

    // Null VT_BYREF|VT_DISPATCH storage receives the created parent.
    IDispatch* empty = nullptr;
    ASSERT_EQ(call(dispatch(), 13, DISPATCH_METHOD, {i4(7), vRef(VT_DISPATCH, &empty)}), S_OK);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(nuv::com::implementationOf<Shapes>(empty)->tag, -1);
    empty->Release();

    // A getter returning the object the storage already holds: one reference, stored before the old is released.
    {
        auto only = Shapes::create(3);
        shapes->child = ComPtr<ITestShapes>(only.get());
        IDispatch* held = static_cast<ITestShapes*>(only.get());
        held->AddRef();
        const ULONG refs = only->refs();
        ASSERT_EQ(call(dispatch(), 8, DISPATCH_PROPERTYGET, {vRef(VT_DISPATCH, &held)}), S_OK);
        EXPECT_EQ(held, static_cast<IDispatch*>(static_cast<ITestShapes*>(only.get())));
        EXPECT_EQ(only->refs(), refs);
        Var variable;
        variable.vt = VT_DISPATCH;
        variable.pdispVal = held;  // the variable now owns that reference
        ASSERT_EQ(call(dispatch(), 8, DISPATCH_PROPERTYGET, {vRef(VT_VARIANT, &variable)}), S_OK);
        EXPECT_EQ(variable.pdispVal, held);
        EXPECT_EQ(only->refs(), refs);
        shapes->child = nullptr;
    }

    // IDispatch** with VT_BYREF|VT_DISPATCH works on the caller's storage.
    auto child = Shapes::create(2);
    shapes->child = ComPtr<ITestShapes>(child.get());
    IDispatch* peer = nullptr;
    ASSERT_EQ(call(dispatch(), 19, DISPATCH_METHOD, {vRef(VT_DISPATCH, &peer)}), S_OK);
    EXPECT_EQ(peer, static_cast<IDispatch*>(static_cast<ITestShapes*>(child.get())));
    peer->Release();
}

TEST_F(DispatchArgs, ArraysInAndOut)
{
    Var result;
    ASSERT_EQ(call(dispatch(), 14, DISPATCH_METHOD, {i4(3)}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_ARRAY | VT_UI1);
    ASSERT_EQ(result.parray->rgsabound[0].cElements, 3u);
    EXPECT_EQ(static_cast<BYTE*>(result.parray->pvData)[2], 3);

    // The array is borrowed by Sum, by value and by reference.
    Var total;
    VARIANT copy{};
    copy.vt = VT_ARRAY | VT_UI1;
    ASSERT_EQ(SafeArrayCopy(result.parray, &copy.parray), S_OK);
    ASSERT_EQ(call(dispatch(), 15, DISPATCH_METHOD, {copy}, &total), S_OK);
    EXPECT_EQ(total.lVal, 6);
    SAFEARRAY* mine = byteArray({10, 20});
    LONG sum = 0;
    ASSERT_EQ(call(dispatch(), 15, DISPATCH_METHOD, {vRef(VT_ARRAY | VT_UI1, &mine), vRef(VT_I4, &sum)}), S_OK);
    EXPECT_EQ(sum, 30);

    // A VARIANT variable holding an array gets the new one; the old is destroyed.
    Var variable;
    variable.vt = VT_ARRAY | VT_UI1;
    variable.parray = byteArray({7, 7, 7, 7});
    ASSERT_EQ(call(dispatch(), 14, DISPATCH_METHOD, {i4(2), vRef(VT_VARIANT, &variable)}), S_OK);
    ASSERT_EQ(variable.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(variable.parray->rgsabound[0].cElements, 2u);

    // VT_BYREF|VT_ARRAY is in/out: the new array replaces the caller's, which is destroyed.
    SAFEARRAY* previous = mine;
    ASSERT_EQ(call(dispatch(), 14, DISPATCH_METHOD, {i4(1), vRef(VT_ARRAY | VT_UI1, &mine)}), S_OK);
    EXPECT_NE(mine, previous);
    EXPECT_EQ(mine->rgsabound[0].cElements, 1u);
    SafeArrayDestroy(mine);

    UINT argErr = 1000;
    EXPECT_EQ(call(dispatch(), 15, DISPATCH_METHOD, {text("bytes")}, nullptr, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
}

TEST_F(DispatchArgs, UnchangedInOutValuesAreCopiedToTheResultAndLeftInVariables)
{
    // By value, as the last parameter: the result is a copy; the caller's value stays the caller's.
    Var array;
    array.vt = VT_ARRAY | VT_UI1;
    array.parray = byteArray({1, 2, 3});
    Var copied;
    {
        VARIANT reversed[] = {array};
        DISPPARAMS params{reversed, nullptr, 1, 0};
        ASSERT_EQ(dispatch()->Invoke(20, IID_NULL, 0, DISPATCH_METHOD, &params, &copied, nullptr, nullptr), S_OK);
    }
    EXPECT_EQ(shapes->inspected, 3);
    ASSERT_EQ(copied.vt, VT_ARRAY | VT_UI1);
    EXPECT_NE(copied.parray, array.parray);
    EXPECT_EQ(copied.parray->rgsabound[0].cElements, 3u);

    // In a VARIANT variable the same array stays put.
    SAFEARRAY* before = array.parray;
    ASSERT_EQ(call(dispatch(), 20, DISPATCH_METHOD, {vRef(VT_VARIANT, &array)}), S_OK);
    EXPECT_EQ(array.parray, before);

    Var text;
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"same");
    BSTR original = text.bstrVal;
    Var result;
    ASSERT_EQ(call(dispatch(), 21, DISPATCH_METHOD, {vRef(VT_VARIANT, &text)}, &result), S_OK);
    EXPECT_EQ(text.bstrVal, original);
    EXPECT_EQ(result.vt, VT_EMPTY);
    {
        VARIANT reversed[] = {text};
        DISPPARAMS params{reversed, nullptr, 1, 0};
        ASSERT_EQ(dispatch()->Invoke(21, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    }
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_NE(result.bstrVal, original);
    EXPECT_EQ(utf8(result.bstrVal), "same");
    EXPECT_EQ(shapes->kept, u"same");

    // An object passed by value comes back as the result with a reference of its own.
    auto item = Shapes::create(8);
    const ULONG refs = item->refs();
    {
        Var object;
        ASSERT_EQ(call(dispatch(), 22, DISPATCH_METHOD, {vObj(static_cast<ITestShapes*>(item.get()))}, &object),
                  S_OK);
        ASSERT_EQ(object.vt, VT_DISPATCH);
        EXPECT_EQ(nuv::com::implementationOf<Shapes>(object.pdispVal), item.get());
        EXPECT_EQ(item->refs(), refs + 1);
    }
    EXPECT_EQ(item->refs(), refs);
    Var variable;
    variable.vt = VT_DISPATCH;
    variable.pdispVal = static_cast<ITestShapes*>(item.get());
    item->AddRef();
    ASSERT_EQ(call(dispatch(), 22, DISPATCH_METHOD, {vRef(VT_VARIANT, &variable)}), S_OK);
    EXPECT_EQ(variable.pdispVal, static_cast<IDispatch*>(static_cast<ITestShapes*>(item.get())));
    EXPECT_EQ(item->refs(), refs + 1);
}

TEST_F(DispatchArgs, VariantParametersAreCopiesWithReferencesResolved)
{
    Var target;
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(u"kept");
    ASSERT_EQ(call(dispatch(), 7, DISPATCH_PROPERTYPUT, {vRef(VT_VARIANT, &target)}), S_OK);
    ASSERT_EQ(shapes->value.vt, VT_BSTR);
    EXPECT_NE(shapes->value.bstrVal, target.bstrVal);
    VariantClear(&target);
    EXPECT_EQ(utf8(shapes->value.bstrVal), "kept");

    LONG number = 12;
    ASSERT_EQ(call(dispatch(), 7, DISPATCH_PROPERTYPUT, {vRef(VT_I4, &number)}), S_OK);
    EXPECT_EQ(shapes->value.vt, VT_I4);
    EXPECT_EQ(shapes->value.lVal, 12);

    // Out VARIANTs: the retval, and a VARIANT variable handed to the member as is.
    Var result;
    ASSERT_EQ(call(dispatch(), 7, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    Var variable;
    variable.vt = VT_BSTR;
    variable.bstrVal = SysAllocString(u"replaced");
    ASSERT_EQ(call(dispatch(), 7, DISPATCH_PROPERTYGET, {vRef(VT_VARIANT, &variable)}), S_OK);
    EXPECT_EQ(variable.vt, VT_I4);
    EXPECT_EQ(variable.lVal, 12);
}

TEST_F(DispatchArgs, MemberResultIsReturnedAndFailuresWriteNothingBack)
{
    Var variable;
    variable.vt = VT_I4;
    variable.lVal = 1;
    LONG storage = 1;
    Var result;
    EXPECT_EQ(call(dispatch(), 16, DISPATCH_METHOD, {vRef(VT_VARIANT, &variable)}), E_ABORT);
    EXPECT_EQ(call(dispatch(), 16, DISPATCH_METHOD, {vRef(VT_I4, &storage)}), E_ABORT);
    EXPECT_EQ(call(dispatch(), 16, DISPATCH_METHOD, {}, &result), E_ABORT);
    EXPECT_EQ(variable.lVal, 1);
    EXPECT_EQ(storage, 1);
    EXPECT_EQ(result.vt, VT_EMPTY);

    EXPECT_EQ(call(dispatch(), 17, DISPATCH_METHOD, {i4(21)}, &result), S_FALSE);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);

    EXPECT_EQ(call(dispatch(), 6, DISPATCH_PROPERTYGET, {i4(5)}, &result), E_INVALIDARG);
}

}  // namespace
TEST_F(DispatchArgs, NoExceptionLeavesInvoke)
{
    const struct {
        LONG kind;
        HRESULT hr;
    } cases[] = {{0, E_OUTOFMEMORY}, {1, E_FAIL}, {2, E_FAIL}};
    for (const auto& c : cases) {
        HRESULT hr = S_OK;
        EXPECT_NO_THROW(hr = call(dispatch(), 23, DISPATCH_METHOD, {i4(c.kind)}));
        EXPECT_EQ(hr, c.hr) << "kind " << c.kind;
    }
}

}  // namespace dispatch_test
