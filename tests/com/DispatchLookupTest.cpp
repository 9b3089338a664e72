// Member lookup of the dispatch tables: call flags, names, argument counts,
// named arguments, and the parameter descriptions of the entries.
#include "DispatchShapes.h"

#include <gtest/gtest.h>

namespace dispatch_test {
namespace {

// Checks how a call finds its table entry: by id and flags through Invoke, by name through
// GetIDsOfNames, and by the parameter descriptions stored in kShapesMembers. The tests create
// Shapes objects and talk to them through the IDispatch pointer made here, which takes no
// reference, so the owning variable must outlive it. Members log their names when they run, so an
// empty log shows that a refused call never reached one.
IDispatch* asDispatch(Shapes* shapes) { return static_cast<ITestShapes*>(shapes); }

// Runs a call with the given arguments (in call order) through Invoke.
HRESULT invoke(Shapes* shapes, DISPID id, WORD flags, std::vector<VARIANT> args)
{
    // DISPPARAMS holds arguments last first: {1, 2} becomes rgvarg[0] = 2, rgvarg[1] = 1. Unlike
    // call in DispatchShapes.h, nothing is cleared afterwards, so pass only values that own
    // nothing.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // No argument is named, even for puts, so the put cases also show that an unnamed value is
    // accepted.
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    Var result;
    return asDispatch(shapes)->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
}

TEST(DispatchLookup, CallFlagsChooseTheEntry)
{
    constexpr WORD get = DISPATCH_PROPERTYGET, method = DISPATCH_METHOD, put = DISPATCH_PROPERTYPUT,
                   putref = DISPATCH_PROPERTYPUTREF;
    struct Case {
        DISPID id;
        WORD flags;
        const char* called;  // null: DISP_E_MEMBERNOTFOUND
        bool withValue;
    } cases[] = {
        {2, get, "get_Flag", false},
        {2, method | get, "get_Flag", false},
        {2, method, "get_Flag", false},  // no method has id 2
        {11, method, "Swap", false},
        {11, method | get, "Swap", false},
        {11, get, nullptr, false},
        {2, put, "put_Flag", true},
        {2, putref, "put_Flag", true},  // no putref with id 2
        {8, putref, "putref_Child", true},
        {8, put, "putref_Child", true},  // no put with id 8
        {8, put | putref, "putref_Child", true},
        {10, get, nullptr, false},
        {3, put, nullptr, true},
        {99, method | get, nullptr, false},
        {2, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        // A fresh object per case keeps the log to this one call, which the size check of 1 relies
        // on.
        auto shapes = Shapes::create();
        std::vector<VARIANT> args;
        // For id 8 the empty value means a null object. Id 11 gets its two arguments even when the
        // flags match nothing, so that refusal comes from the flags and not from the count.
        if (c.withValue)
            args.push_back(vEmpty());
        else if (c.id == 11)
            args = {i4(1), i4(2)};
        const HRESULT hr = invoke(shapes.get(), c.id, c.flags, args);
        const std::string where = "id " + std::to_string(c.id) + " flags " + std::to_string(c.flags);
        if (!c.called) {
            EXPECT_EQ(hr, DISP_E_MEMBERNOTFOUND) << where;
            EXPECT_TRUE(shapes->log.empty()) << where;
        } else {
            EXPECT_EQ(hr, S_OK) << where;
            ASSERT_EQ(shapes->log.size(), 1u) << where;
            EXPECT_EQ(shapes->log[0], c.called) << where;
        }
    }
}

TEST(DispatchLookup, ArgumentCountsNamedArgumentsAndInterfaceId)
{
    auto shapes = Shapes::create();
    IDispatch* d = asDispatch(shapes.get());
    // 1000 is no position these calls could report, so a later 0 shows that Invoke wrote it.
    UINT argErr = 1000;

    EXPECT_EQ(call(d, 11, DISPATCH_METHOD, {i4(1), i4(2), i4(3)}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(call(d, 1, DISPATCH_METHOD, {i4(1)}), DISP_E_PARAMNOTOPTIONAL);  // only out-arguments may be left out
    EXPECT_EQ(call(d, 6, DISPATCH_PROPERTYGET, {vMissing()}, nullptr, &argErr), DISP_E_PARAMNOTOPTIONAL);
    EXPECT_EQ(argErr, 0u);
    EXPECT_TRUE(shapes->log.empty());

    // A trailing out-argument marked missing is the retval.
    Var result;
    // Report doubles its code, 2 * 2 = 4, and returns S_FALSE, which is a success code, so the
    // result is still delivered.
    ASSERT_EQ(call(d, 17, DISPATCH_METHOD, {i4(2), vMissing()}, &result), S_FALSE);
    EXPECT_EQ(result.lVal, 4);

    // Indexed put: index first, the value named DISPID_PROPERTYPUT in rgvarg[0].
    ASSERT_EQ(call(d, 6, DISPATCH_PROPERTYPUT, {i4(2), text("deux")}), S_OK);
    EXPECT_EQ(shapes->items[2], u"deux");
    {
        VARIANT reversed[] = {i4(17)};
        DISPPARAMS positional{reversed, nullptr, 1, 0};
        EXPECT_EQ(d->Invoke(10, IID_NULL, 0, DISPATCH_PROPERTYPUT, &positional, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(shapes->limit, 17);
    }

    // Named arguments other than a put's value are refused.
    {
        VARIANT reversed[] = {i4(1), i4(2)};
        // The name is valid only for a put's value, and Swap is called as a method.
        DISPID named[] = {DISPID_PROPERTYPUT};
        DISPPARAMS params{reversed, named, 2, 1};
        EXPECT_EQ(d->Invoke(11, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
                  DISP_E_NONAMEDARGS);
        // Now the call is a put but the name is 1. With cArgs 1, only reversed[0] is passed.
        DISPID other[] = {1};
        DISPPARAMS otherName{reversed, other, 1, 1};
        EXPECT_EQ(d->Invoke(10, IID_NULL, 0, DISPATCH_PROPERTYPUT, &otherName, nullptr, nullptr, nullptr),
                  DISP_E_NONAMEDARGS);
        DISPPARAMS noArray{nullptr, nullptr, 2, 0};
        EXPECT_EQ(d->Invoke(11, IID_NULL, 0, DISPATCH_METHOD, &noArray, nullptr, nullptr, nullptr), E_INVALIDARG);
    }

    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The riid argument of Invoke is reserved and must be IID_NULL, so even a real interface id is
    // refused.
    const IID other = IID_IDispatch;
    EXPECT_EQ(d->Invoke(3, other, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(d->Invoke(3, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr, nullptr), S_OK);
}

TEST(DispatchLookup, NamesResolveCaseInsensitively)
{
    auto shapes = Shapes::create();
    IDispatch* d = asDispatch(shapes.get());
    // "Flags" and "Fla" differ from "Flag" by one letter at the end, so a prefix match in either
    // direction would fail here.
    struct Case {
        const char16_t* name;
        DISPID id;
    } cases[] = {{u"Flag", 2}, {u"FLAG", 2}, {u"sWaP", 11}, {u"child", 8}, {u"Peer", 19},
                 {u"Flags", DISPID_UNKNOWN}, {u"", DISPID_UNKNOWN}, {u"Fla", DISPID_UNKNOWN}};
    for (const auto& c : cases) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
        // Preset to an id no entry has, so a failed lookup is seen to store DISPID_UNKNOWN instead
        // of leaving the variable alone.
        DISPID id = 12345;
        const HRESULT expected = c.id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
        EXPECT_EQ(d->GetIDsOfNames(IID_NULL, names, 1, 0, &id), expected);
        EXPECT_EQ(id, c.id);
    }

    // Parameter names are not known: the member still resolves, the rest are unknown.
    LPOLESTR withParameter[] = {const_cast<LPOLESTR>(u"item"), const_cast<LPOLESTR>(u"index")};
    DISPID ids[2] = {0, 0};
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, withParameter, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 6);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    EXPECT_EQ(d->GetIDsOfNames(IID_IDispatch, withParameter, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, nullptr, 1, 0, ids), E_POINTER);
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, withParameter, 1, 0, nullptr), E_POINTER);

    UINT count = 7;
    EXPECT_EQ(d->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(d->GetTypeInfoCount(nullptr), E_POINTER);
    // A non-null dummy that is never dereferenced: the failing call must still overwrite it with
    // null.
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
    EXPECT_EQ(d->GetTypeInfo(0, 0, &info), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(info, nullptr);
}

TEST(DispatchLookup, EntriesDescribeTheirParameters)
{
    // The kind is part of the key because a getter and a putter share an id. No match gives an
    // empty span, so index the result only for entries known to exist.
    auto byId = [](DISPID id, WORD kind) {
        for (const auto& m : kShapesMembers)
            if (m.id == id && m.kind == kind)
                return m.params;
        return std::span<const nuv::com::DispatchParam>{};
    };
    const auto scalars = byId(1, DISPATCH_METHOD);
    ASSERT_EQ(scalars.size(), 8u);
    const VARTYPE expected[] = {VT_I4, VT_I2, VT_UI1, VT_R8, VT_R4, VT_UI4, VT_I8, VT_I4};
    for (std::size_t i = 0; i < scalars.size(); ++i)
        EXPECT_EQ(scalars[i].vt, expected[i]) << i;
    // Align and LONG both map to VT_I4, so only isEnum tells the last parameter from the first.
    EXPECT_TRUE(scalars[7].isEnum);
    EXPECT_FALSE(scalars[0].isEnum);

    EXPECT_EQ(byId(2, DISPATCH_PROPERTYGET)[0].vt, VT_BYREF | VT_BOOL);
    // VARIANT_BOOL is a typedef of short, so by C++ type alone Flag would look like Level, VT_I2.
    // Its table entry therefore names VT_BOOL explicitly.
    EXPECT_EQ(byId(3, DISPATCH_PROPERTYGET)[0].vt, VT_BYREF | VT_I2);
    const auto adopt = byId(13, DISPATCH_METHOD);
    ASSERT_EQ(adopt.size(), 3u);
    EXPECT_EQ(adopt[1].vt, VT_BYREF | VT_DISPATCH);
    ASSERT_NE(adopt[1].iid, nullptr);
    EXPECT_TRUE(*adopt[1].iid == IID_ITestShapes);
    EXPECT_EQ(byId(8, DISPATCH_PROPERTYPUTREF)[0].vt, VT_DISPATCH);
    EXPECT_EQ(byId(14, DISPATCH_METHOD)[1].vt, VT_BYREF | VT_ARRAY | VT_UI1);
    EXPECT_EQ(byId(7, DISPATCH_PROPERTYPUT)[0].vt, VT_VARIANT);
    EXPECT_EQ(byId(6, DISPATCH_PROPERTYGET)[1].vt, VT_BYREF | VT_BSTR);
    EXPECT_TRUE(byId(11, DISPATCH_PROPERTYGET).empty());
}

}  // namespace
}  // namespace dispatch_test
