// A dispatch interface with one member of every argument shape the
// invoker marshals, an object implementing it through DispatchImpl, and
// helpers that call it the way a script host does.
#pragma once

#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"
#include "support/VariantValues.h"

#include <nuv/BstrUtf8.h>
#include <nuv/TimeLinesInterfaces.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace dispatch_test {

using nuv::test::i2;
using nuv::test::i4;
using nuv::test::i8;
using nuv::test::r8;
using nuv::test::text;  // owns a new string: the call helpers clear their arguments

// Provides the target object and the calling side for the dispatch tests. A test builds VARIANTs
// with the v helpers and passes them to call, which reverses them and runs Invoke; the entry found
// in kShapesMembers then leads to a Shapes member. That member logs its name and keeps or produces
// simple values, which the test reads back from the public fields or from the result. Ownership is
// part of what is tested: call clears the arguments it is given, while a Var clears itself.
inline constexpr IID IID_ITestShapes = {0x6C1F0A52, 0x3B7E, 0x4D21, {0x9A, 0x10, 0x5E, 0x61, 0x2C, 0x7D, 0x44, 0x01}};

// The number beside a member is its DISPID and must agree with kShapesMembers. A put shares the id
// of the getter above it, as with Flag, where both are 2.
struct ITestShapes : IDispatch {
    NUV_INTERFACE_ID(ITestShapes)
    virtual HRESULT Scalars(LONG l, SHORT s, BYTE b, double d, float f, OLE_COLOR c, LONG_PTR p, Align a) = 0;  // 1
    virtual HRESULT get_Flag(VARIANT_BOOL* pVal) = 0;  // 2
    virtual HRESULT put_Flag(VARIANT_BOOL newVal) = 0;
    virtual HRESULT get_Level(SHORT* pVal) = 0;  // 3
    virtual HRESULT get_Color(OLE_COLOR* pVal) = 0;  // 4
    virtual HRESULT put_Color(OLE_COLOR newVal) = 0;
    virtual HRESULT get_Mode(ScaleType* pVal) = 0;  // 5
    virtual HRESULT put_Mode(ScaleType newVal) = 0;
    virtual HRESULT get_Item(LONG index, BSTR* pVal) = 0;  // 6
    virtual HRESULT put_Item(LONG index, BSTR newVal) = 0;
    virtual HRESULT get_Value(VARIANT* pVal) = 0;  // 7
    virtual HRESULT put_Value(VARIANT newVal) = 0;
    virtual HRESULT get_Child(ITestShapes** pVal) = 0;  // 8
    virtual HRESULT putref_Child(ITestShapes* newVal) = 0;
    virtual HRESULT get_Rate(double* pVal) = 0;  // 9
    virtual HRESULT put_Limit(LONG newVal) = 0;  // 10
    virtual HRESULT Swap(LONG* a, LONG* b) = 0;  // 11
    virtual HRESULT Append(BSTR* text) = 0;  // 12: in/out, replaces without freeing
    virtual HRESULT Adopt(LONG index, ITestShapes** parent, ITestShapes** pVal) = 0;  // 13
    virtual HRESULT Fill(LONG count, SAFEARRAY** pArray) = 0;  // 14
    virtual HRESULT Sum(SAFEARRAY* array, LONG* total) = 0;  // 15
    virtual HRESULT Fail(LONG* out) = 0;  // 16: writes, then fails
    virtual HRESULT Report(LONG code, LONG* out) = 0;  // 17: S_FALSE
    virtual HRESULT get_Handle(LONG_PTR* pVal) = 0;  // 18
    virtual HRESULT Peer(IDispatch** pVal) = 0;  // 19
    // In/out arguments that the member reads and leaves as they are.
    virtual HRESULT Inspect(SAFEARRAY** pArray) = 0;  // 20
    virtual HRESULT Keep(BSTR* text) = 0;  // 21
    virtual HRESULT Relink(ITestShapes** item) = 0;  // 22: a null item becomes a new object
    virtual HRESULT Raise(LONG kind) = 0;  // 23: throws (0 bad_alloc, 1 runtime_error, else an int)

protected:
    // Protected and non-virtual, so an object can't be deleted through an interface pointer; its
    // lifetime goes through Release.
    ~ITestShapes() = default;
};

// The fields stand in the parameter order of Scalars, which fills them by position; reordering
// them would mix up the values.
struct ScalarArgs {
    LONG l = 0;
    SHORT s = 0;
    BYTE b = 0;
    double d = 0;
    float f = 0;
    OLE_COLOR c = 0;
    LONG_PTR p = 0;
    Align a = aLeft;
};

class Shapes final : public nuv::com::ComObject<Shapes, nuv::com::DispatchImpl<Shapes, ITestShapes>> {
public:
    static constexpr IID kImplementationId = {0x6C1F0A52, 0x3B7E, 0x4D21, {0x9A, 0x10, 0x5E, 0x61, 0x2C, 0x7D, 0x44, 0x02}};

    // VariantCopy and VariantClear read the old type of their target, so value must be initialised
    // before any member runs. Objects made by Adopt and Relink carry tags -1 and -2, which tell
    // them from a test's own.
    explicit Shapes(LONG tag = 0) : tag(tag) { VariantInit(&value); }
    ~Shapes() override { VariantClear(&value); }

    static std::span<const nuv::com::DispatchMember<ITestShapes>> dispatchTable();

    // Release returns the count after its decrement, so the pair leaves the count unchanged and
    // reports it.
    ULONG refs()
    {
        AddRef();
        return Release();
    }

    HRESULT Scalars(LONG l, SHORT s, BYTE b, double d, float f, OLE_COLOR c, LONG_PTR p, Align a) override
    {
        log.push_back("Scalars");
        scalars = {l, s, b, d, f, c, p, a};
        return S_OK;
    }
    HRESULT get_Flag(VARIANT_BOOL* pVal) override { return logged("get_Flag", *pVal = flag); }
    HRESULT put_Flag(VARIANT_BOOL newVal) override { return logged("put_Flag", flag = newVal); }
    HRESULT get_Level(SHORT* pVal) override { return logged("get_Level", *pVal = 7); }
    HRESULT get_Color(OLE_COLOR* pVal) override { return logged("get_Color", *pVal = color); }
    HRESULT put_Color(OLE_COLOR newVal) override { return logged("put_Color", color = newVal); }
    HRESULT get_Mode(ScaleType* pVal) override { return logged("get_Mode", *pVal = mode); }
    HRESULT put_Mode(ScaleType newVal) override { return logged("put_Mode", mode = newVal); }
    HRESULT get_Item(LONG index, BSTR* pVal) override
    {
        log.push_back("get_Item");
        // The call is already logged when a bad index fails, so tests can tell a member's own
        // refusal from a lookup that never reached it. Valid indexes are 0 to 2.
        if (index < 0 || index >= 3)
            return E_INVALIDARG;
        *pVal = SysAllocStringLen(items[index].data(), static_cast<UINT>(items[index].size()));
        return S_OK;
    }
    HRESULT put_Item(LONG index, BSTR newVal) override
    {
        log.push_back("put_Item");
        if (index < 0 || index >= 3)
            return E_INVALIDARG;
        // A null BSTR is an empty string: SysStringLen gives 0 for it, and the literal only avoids
        // passing a null pointer to assign.
        items[index].assign(newVal ? newVal : u"", SysStringLen(newVal));
        return S_OK;
    }
    HRESULT get_Value(VARIANT* pVal) override
    {
        log.push_back("get_Value");
        return VariantCopy(pVal, &value);
    }
    HRESULT put_Value(VARIANT newVal) override
    {
        log.push_back("put_Value");
        // newVal still belongs to the caller, so its string or object is copied, not taken over.
        // VariantCopy also releases what value held before.
        return VariantCopy(&value, &newVal);
    }
    HRESULT get_Child(ITestShapes** pVal) override
    {
        log.push_back("get_Child");
        return child.copyTo(pVal);
    }
    HRESULT putref_Child(ITestShapes* newVal) override
    {
        log.push_back("putref_Child");
        child = ComPtr<ITestShapes>(newVal);
        return S_OK;
    }
    HRESULT get_Rate(double* pVal) override { return logged("get_Rate", *pVal = 2.5); }
    HRESULT put_Limit(LONG newVal) override { return logged("put_Limit", limit = newVal); }
    HRESULT Swap(LONG* a, LONG* b) override
    {
        log.push_back("Swap");
        std::swap(*a, *b);
        return S_OK;
    }
    HRESULT Append(BSTR* text) override
    {
        log.push_back("Append");
        // A null BSTR reads as empty, so an omitted argument yields "!" and "a" yields "a!". The
        // old string is not freed here; that is left to the invoker, which must remember the old
        // pointer.
        std::u16string s(*text ? *text : u"", SysStringLen(*text));
        s += u"!";
        *text = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
        return S_OK;
    }
    HRESULT Adopt(LONG index, ITestShapes** parent, ITestShapes** pVal) override
    {
        log.push_back("Adopt");
        // Only a null parent is replaced, so the invoker has to handle both a new reference and an
        // unchanged pointer. detach hands the new object's reference to the out-argument.
        if (!*parent)
            *parent = Shapes::create(-1).detach();
        // Kept for comparing addresses only; a parent created here may already be released once
        // the call returns.
        lastParent = *parent;
        *pVal = Shapes::create(index).detach();
        return S_OK;
    }
    HRESULT Fill(LONG count, SAFEARRAY** pArray) override
    {
        log.push_back("Fill");
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(count));
        if (!array)
            return E_OUTOFMEMORY;
        // Bytes count up from 1, so count 3 gives 1, 2, 3, which Sum adds up to 6. The cast wraps
        // at 256.
        for (LONG i = 0; i < count; ++i)
            static_cast<BYTE*>(array->pvData)[i] = static_cast<BYTE>(i + 1);
        *pArray = array;
        return S_OK;
    }
    HRESULT Sum(SAFEARRAY* array, LONG* total) override
    {
        log.push_back("Sum");
        if (!array)
            return E_INVALIDARG;
        LONG sum = 0;
        for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i)
            sum += static_cast<BYTE*>(array->pvData)[i];
        *total = sum;
        return S_OK;
    }
    HRESULT Fail(LONG* out) override
    {
        // The output is written before the failure so that tests can check that 99 reaches neither
        // the caller's storage nor the result.
        log.push_back("Fail");
        *out = 99;
        return E_ABORT;
    }
    HRESULT Report(LONG code, LONG* out) override
    {
        log.push_back("Report");
        *out = code * 2;
        return S_FALSE;
    }
    // The value needs 33 bits, so a cut to 32 bits would show up as 0x23456789.
    HRESULT get_Handle(LONG_PTR* pVal) override { return logged("get_Handle", *pVal = LONG_PTR{0x123456789}); }
    HRESULT Peer(IDispatch** pVal) override
    {
        log.push_back("Peer");
        *pVal = child.get();
        // The raw copy above adds no reference, and the caller will release one. A null child is
        // returned as null with S_OK.
        if (*pVal)
            (*pVal)->AddRef();
        return S_OK;
    }
    HRESULT Inspect(SAFEARRAY** pArray) override
    {
        log.push_back("Inspect");
        // -1 marks a null array, which keeps it apart from an empty one with 0 elements.
        inspected = *pArray ? static_cast<LONG>((*pArray)->rgsabound[0].cElements) : -1;
        return S_OK;
    }
    HRESULT Keep(BSTR* text) override
    {
        log.push_back("Keep");
        kept.assign(*text ? *text : u"", SysStringLen(*text));
        return S_OK;
    }
    HRESULT Relink(ITestShapes** item) override
    {
        log.push_back("Relink");
        if (!*item)
            *item = Shapes::create(-2).detach();
        return S_OK;
    }

    HRESULT Raise(LONG kind) override
    {
        log.push_back("Raise");
        if (kind == 0)
            throw std::bad_alloc();
        if (kind == 1)
            throw std::runtime_error("member bug");
        // An int doesn't derive from std::exception, so only a catch-all handler in the invoker
        // can stop it.
        throw 7;
    }

    LONG tag;
    std::vector<std::string> log;
    LONG inspected = 0;
    std::u16string kept;
    ScalarArgs scalars;
    VARIANT_BOOL flag = VARIANT_FALSE;
    OLE_COLOR color = 0;
    ScaleType mode = stFrame;
    std::u16string items[3] = {u"zero", u"one", u"two"};
    VARIANT value;
    ComPtr<ITestShapes> child;
    LONG limit = 0;
    ITestShapes* lastParent = nullptr;  // not referenced

private:
    // The unnamed parameter exists for its side effect: callers pass an assignment such as flag =
    // newVal, which is evaluated before the body runs. The value itself is ignored.
    template <class T>
    HRESULT logged(const char* name, T)
    {
        log.push_back(name);
        return S_OK;
    }
};

// Lookup tests depend on the gaps: 3 has no put, 10 no getter, and 8 a putref but no put. Entries
// are not sorted by id, as 23 stands between 14 and 15, so a search must not assume order.
inline const nuv::com::DispatchMember<ITestShapes> kShapesMembers[] = {
    NUV_DISP_METHOD(1, ITestShapes, Scalars),
    NUV_DISP_GET(2, ITestShapes, Flag, VT_BOOL),
    NUV_DISP_PUT(2, ITestShapes, Flag, VT_BOOL),
    NUV_DISP_GET(3, ITestShapes, Level),
    NUV_DISP_GET(4, ITestShapes, Color),
    NUV_DISP_PUT(4, ITestShapes, Color),
    NUV_DISP_GET(5, ITestShapes, Mode),
    NUV_DISP_PUT(5, ITestShapes, Mode),
    NUV_DISP_GET(6, ITestShapes, Item),
    NUV_DISP_PUT(6, ITestShapes, Item),
    NUV_DISP_GET(7, ITestShapes, Value),
    NUV_DISP_PUT(7, ITestShapes, Value),
    NUV_DISP_GET(8, ITestShapes, Child),
    NUV_DISP_PUTREF(8, ITestShapes, Child),
    NUV_DISP_GET(9, ITestShapes, Rate),
    NUV_DISP_PUT(10, ITestShapes, Limit),
    NUV_DISP_METHOD(11, ITestShapes, Swap),
    NUV_DISP_METHOD(12, ITestShapes, Append),
    NUV_DISP_METHOD(13, ITestShapes, Adopt),
    NUV_DISP_METHOD(14, ITestShapes, Fill),
    NUV_DISP_METHOD(23, ITestShapes, Raise),
    NUV_DISP_METHOD(15, ITestShapes, Sum),
    NUV_DISP_METHOD(16, ITestShapes, Fail),
    NUV_DISP_METHOD(17, ITestShapes, Report),
    NUV_DISP_GET(18, ITestShapes, Handle),
    NUV_DISP_METHOD(19, ITestShapes, Peer),
    NUV_DISP_METHOD(20, ITestShapes, Inspect),
    NUV_DISP_METHOD(21, ITestShapes, Keep),
    NUV_DISP_METHOD(22, ITestShapes, Relink),
};

inline std::span<const nuv::com::DispatchMember<ITestShapes>> Shapes::dispatchTable() { return kShapesMembers; }

// A VARIANT owned by the test.
struct Var : VARIANT {
    Var() { VariantInit(this); }
    // A copy would share the same string, array or object, and both destructors would then free
    // it.
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    ~Var() { VariantClear(this); }
};

inline VARIANT vBool(bool v)
{
    VARIANT r{};
    r.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, which is why a true passed to a SHORT parameter arrives as -1.
    r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}
inline VARIANT vObj(IUnknown* object, VARTYPE vt = VT_DISPATCH)
{
    VARIANT r{};
    r.vt = vt;
    r.punkVal = object;  // borrowed: the helpers must not clear it
    // This reference belongs to the VARIANT, and the VariantClear in call gives it back. With the
    // default vt, object must really point to an IDispatch, since nothing here checks it.
    if (object)
        object->AddRef();
    return r;
}
inline VARIANT vEmpty() { return VARIANT{}; }
inline VARIANT vNull()
{
    VARIANT r{};
    r.vt = VT_NULL;
    return r;
}
inline VARIANT vMissing()
{
    VARIANT r{};
    r.vt = VT_ERROR;
    // This code in a VT_ERROR is the Automation convention for an argument left out, unlike
    // VT_EMPTY, which is a value.
    r.scode = DISP_E_PARAMNOTFOUND;
    return r;
}
inline VARIANT vRef(VARTYPE vt, void* target)
{
    VARIANT r{};
    // target must point to storage of exactly type vt, such as a BSTR* for VT_BSTR, and outlive
    // the call. VariantClear doesn't free what a VT_BYREF points to.
    r.vt = static_cast<VARTYPE>(VT_BYREF | vt);
    r.byref = target;
    return r;
}

// Invokes as a script host does: args in call order (reversed here); puts
// name their value DISPID_PROPERTYPUT.  The arguments are cleared afterwards.
inline HRESULT call(IDispatch* target, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result = nullptr,
                    UINT* argErr = nullptr)
{
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // Reversal puts the last argument, the value, in rgvarg[0], which is the one a single name
    // applies to. For {2, "deux"} that is "deux", and the index 2 stays positional. Without
    // arguments there is nothing to name.
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !reversed.empty()) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    const HRESULT hr = target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, argErr);
    // Runs after failed calls too. The vector holds shallow copies, so passing a Var by value here
    // would free its content twice; such tests call Invoke directly.
    for (auto& v : reversed)
        VariantClear(&v);
    return hr;
}

inline std::string utf8(BSTR s) { return nuv::Utf8FromBstr(s); }

}  // namespace dispatch_test
