// VARIANT values for the arguments tests pass.  A string value owns a new
// BSTR: whoever receives the VARIANT clears it.
#pragma once

#include <nuv/BstrUtf8.h>
#include <nuv/ComInterfaces.h>

#include <gtest/gtest.h>

namespace nuv::test {

// Every byte of the value starts at zero, so a narrow value reads the same
// through any wider field.
inline VARIANT variantOf(VARTYPE vt)
{
    VARIANT v{};
    VariantInit(&v);
    v.vt = vt;
    return v;
}
inline VARIANT i2(SHORT x)
{
    VARIANT v = variantOf(VT_I2);
    v.iVal = x;
    return v;
}
inline VARIANT i4(LONG x)
{
    VARIANT v = variantOf(VT_I4);
    v.lVal = x;
    return v;
}
inline VARIANT i8(LONGLONG x)
{
    VARIANT v = variantOf(VT_I8);
    v.llVal = x;
    return v;
}
inline VARIANT r8(double x)
{
    VARIANT v = variantOf(VT_R8);
    v.dblVal = x;
    return v;
}
// The value as given: 1 is a non-canonical true.
inline VARIANT boolean(VARIANT_BOOL x)
{
    VARIANT v = variantOf(VT_BOOL);
    v.boolVal = x;
    return v;
}
inline VARIANT text(const char* utf8)
{
    VARIANT v = variantOf(VT_BSTR);
    v.bstrVal = nuv::BstrFromUtf8(utf8);
    return v;
}

// A VARIANT cleared, and checked to clear, at the end of the scope.
struct Var {
    VARIANT v;
    Var() { VariantInit(&v); }
    explicit Var(VARIANT init) : v(init) {}
    ~Var() { EXPECT_EQ(VariantClear(&v), S_OK); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    VARIANT* operator&() { return &v; }
};

}  // namespace nuv::test
