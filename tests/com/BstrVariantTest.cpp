/*
 * Exercises the string and variant layer through the Automation calls and the nuv wrappers:
 * allocation and layout of BSTRs, UTF-8 and UTF-16 conversion, copying and clearing of VARIANTs,
 * and type conversion. The conversion tests are mostly tables: each row gives a source, a target
 * type, the expected HRESULT and the expected value, and a loop runs the call on a fresh
 * destination. Ownership is checked by comparing an object's reference count with one taken at the
 * start, and by comparing string pointers. Raw BSTRs and VARIANTs have to be freed by hand in the
 * test body, while values placed in a holder are released when its scope ends.
 */
#include "ValueObject.h"
#include "support/VariantValues.h"

#include <nuv/BstrUtf8.h>
#include <nuv/Variant.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using nuv::Bstr;
using nuv::test::i4;
using nuv::test::r8;
using nuv::test::text;
using nuv::test::Var;
using nuv::test::variantOf;

// ---- BSTR ----

TEST(Bstr, LayoutLengthsAndNulls)
{
    // Three UTF-16 units make six bytes. The prefix in front of the text counts bytes, not
    // characters, and leaves out the terminator.
    BSTR s = SysAllocString(u"abc");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    uint32_t prefix;
    // The prefix sits in the four bytes before the pointer that callers hold. memcpy reads it
    // without an aliasing or alignment problem.
    std::memcpy(&prefix, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(s[3], u'\0');
    SysFreeString(s);

    // A null source gives a null BSTR rather than an empty one. The other calls accept null as a
    // string of length zero, so callers need no check of their own.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);

    // Uninitialised length: zero-filled; embedded NULs count.
    BSTR zeros = SysAllocStringLen(nullptr, 5);
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(SysStringLen(zeros), 5u);
    // The bound is inclusive on purpose: index 5 is the terminator behind the five zeroed units.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(zeros[i], 0);
    SysFreeString(zeros);

    // A byte length may be odd. Three bytes hold one whole unit, so SysStringLen rounds 3 / 2 down
    // to 1 while the byte length stays 3.
    BSTR odd = SysAllocStringByteLen("xyz", 3);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(SysStringByteLen(odd), 3u);
    EXPECT_EQ(SysStringLen(odd), 1u);
    EXPECT_EQ(std::memcmp(odd, "xyz", 3), 0);
    EXPECT_EQ(reinterpret_cast<char*>(odd)[3], 0);
    SysFreeString(odd);

    // Lengths whose byte count does not fit the prefix are refused, not wrapped.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
    // 0x80000000 units need 2^32 bytes, which would wrap to 0 in 32 bits and yield a tiny block
    // for a huge string.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
    EXPECT_EQ(SysAllocStringByteLen(nullptr, 0xFFFFFFFFu), nullptr);
}

TEST(Bstr, ReAllocFromItsOwnText)
{
    BSTR s = SysAllocString(u"hello world");
    // Offset 6 skips "hello ", leaving "world". The new string has to be built before the old one
    // is freed, or the copy would read released memory.
    ASSERT_TRUE(SysReAllocString(&s, s + 6));  // the source lies inside the old string
    EXPECT_EQ(nuv::Utf8FromBstr(s), "world");
    // Success with a null source frees the text and leaves a null pointer, so nothing remains to
    // free at the end.
    ASSERT_TRUE(SysReAllocString(&s, nullptr));
    EXPECT_EQ(s, nullptr);
    EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
}

TEST(Bstr, EmbeddedNulSurvivesUtf8)
{
    const char16_t data[] = {u'a', 0, u'b'};
    // adopt takes over the allocated string, which is why the test never frees it.
    Bstr s = Bstr::adopt(SysAllocStringLen(data, 3));
    // The explicit length 3 matters: built from the bare literal, the expected string would stop
    // at the NUL and be just "a".
    EXPECT_EQ(s.utf8(), std::string("a\0b", 3));
}

TEST(Utf, RoundTripsEveryPlane)
{
    // The samples cover sequences of one to four bytes. The last one joins U+FFFF, the highest
    // single-unit code point, to U+10FFFF, the highest of all.
    const std::string samples[] = {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x8E\xB5 note",
                                   "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"};
    for (const std::string& s : samples) {
        Bstr b(s);
        EXPECT_EQ(b.utf8(), s);
    }
    EXPECT_EQ(nuv::Utf16FromUtf8("\xF0\x9F\x8E\xB5"), std::u16string(u"\U0001F3B5"));
    // U+1F3B5 lies above the basic plane and becomes the surrogate pair D83C DFB5, hence two units
    // for one character.
    EXPECT_EQ(nuv::Utf16FromUtf8("\xF0\x9F\x8E\xB5").size(), 2u);
}

TEST(Utf, InvalidInputBecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    // The number of replacements is part of the contract. A valid but cut-off prefix such as E2 82
    // collapses into one U+FFFD. In E0 80 AF the second byte can't follow E0, so each of the three
    // bytes is replaced separately. Decoding resumes at the offending byte, which keeps the "z"
    // after a truncated sequence.
    const Case cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"truncated at end", "ab\xE2\x82", u"ab\uFFFD"},
        {"truncated before ASCII", "\xE2\x82z", u"\uFFFDz"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xF5\xFF", u"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nuv::Utf16FromUtf8(c.utf8), c.expected) << c.name;

    // The high surrogate has no low partner, so it alone is replaced and the "y" survives. The
    // array has no terminator, so the view needs its length.
    const char16_t loneHigh[] = {u'x', 0xD800, u'y'};
    EXPECT_EQ(nuv::Utf8FromUtf16(std::u16string_view(loneHigh, 3)), "x\xEF\xBF\xBDy");
    // Both halves are present but in the wrong order, so they don't form a pair and each is
    // replaced.
    const char16_t swapped[] = {0xDC00, 0xD800};
    EXPECT_EQ(nuv::Utf8FromUtf16(std::u16string_view(swapped, 2)), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// ---- VARIANT life cycle ----

TEST(Variant, CopyIsDeepAndClearReleases)
{
    auto object = ValueObject::create(1);
    // Later counts are compared with this one, so the test doesn't depend on how many references
    // create leaves behind.
    const ULONG baseRefs = object->refs();
    {
        Var source(text("abc"));
        Var copy;
        ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
        EXPECT_EQ(copy.v.vt, VT_BSTR);
        EXPECT_NE(copy.v.bstrVal, source.v.bstrVal);
        EXPECT_EQ(nuv::Utf8FromBstr(copy.v.bstrVal), "abc");

        // Copying over a string frees it; an interface copy adds a reference.
        Var unknown(variantOf(VT_DISPATCH));
        unknown.v.pdispVal = object.get();
        // The pointer was stored by hand, so the holder needs a reference of its own to give up at
        // scope end.
        object->AddRef();
        ASSERT_EQ(VariantCopy(&copy, &unknown), S_OK);
        EXPECT_EQ(copy.v.pdispVal, object.get());
        // One reference belongs to unknown and one to copy.
        EXPECT_EQ(object->refs(), baseRefs + 2);
        // Clearing the destination first would release the very value about to be copied.
        ASSERT_EQ(VariantCopy(&copy, &copy), S_OK);  // self copy is a no-op
        EXPECT_EQ(object->refs(), baseRefs + 2);
    }
    EXPECT_EQ(object->refs(), baseRefs);
}

// The owning holder the library uses inside: it frees what it holds on every
// way out, lends itself out empty, and hands its value over without freeing it.
TEST(Variant, TheHolderReleasesAtScopeEndPutEmptiesDetachHandsOver)
{
    auto object = ValueObject::create(1);
    const ULONG baseRefs = object->refs();
    // Stores the object together with a new reference, so whoever ends up owning the VARIANT must
    // release it exactly once.
    const auto holding = [&](VARIANT& v) {
        v.vt = VT_DISPATCH;
        v.pdispVal = object.get();
        object->AddRef();
    };
    {
        nuv::Variant held;
        EXPECT_EQ(held.get().vt, VT_EMPTY);
        holding(*held.put());
        EXPECT_EQ(object->refs(), baseRefs + 1);
    }
    EXPECT_EQ(object->refs(), baseRefs);

    nuv::Variant reused;
    holding(*reused.put());
    // A second put releases the current value before lending the storage, so an out-parameter call
    // can't overwrite and leak it.
    VARIANT* out = reused.put();
    EXPECT_EQ(out->vt, VT_EMPTY);
    EXPECT_EQ(object->refs(), baseRefs);

    holding(*out);
    VARIANT taken = reused.detach();
    EXPECT_EQ(reused.get().vt, VT_EMPTY);
    EXPECT_EQ(taken.pdispVal, object.get());
    EXPECT_EQ(object->refs(), baseRefs + 1);
    // After detach the plain VARIANT is the sole owner of that reference, and no destructor will
    // clear it.
    VariantClear(&taken);
    EXPECT_EQ(object->refs(), baseRefs);
}

TEST(Variant, ReferencesAreNeverFreed)
{
    BSTR target = SysAllocString(u"kept");
    VARIANT ref = variantOf(VT_BYREF | VT_BSTR);
    ref.pbstrVal = &target;
    {
        Var copy;
        ASSERT_EQ(VariantCopy(&copy, &ref), S_OK);
        // A by-reference copy is shallow: it holds the same address, and the end of its scope
        // leaves the string alone.
        EXPECT_EQ(copy.v.pbstrVal, &target);
    }
    ASSERT_EQ(VariantClear(&ref), S_OK);
    EXPECT_EQ(ref.vt, VT_EMPTY);
    EXPECT_EQ(nuv::Utf8FromBstr(target), "kept");

    // VariantCopyInd copies the target, in place too.
    ref.vt = VT_BYREF | VT_BSTR;
    ref.pbstrVal = &target;
    // Source and destination are the same VARIANT, so the referenced string must be duplicated
    // before the reference is overwritten. Afterwards ref owns its own "kept", and both strings
    // have to be freed.
    ASSERT_EQ(VariantCopyInd(&ref, &ref), S_OK);
    EXPECT_EQ(ref.vt, VT_BSTR);
    EXPECT_NE(ref.bstrVal, target);
    EXPECT_EQ(nuv::Utf8FromBstr(ref.bstrVal), "kept");
    VariantClear(&ref);
    SysFreeString(target);

    LONG number = 42;
    VARIANT inner = variantOf(VT_BYREF | VT_I4);
    inner.plVal = &number;
    VARIANT outer = variantOf(VT_BYREF | VT_VARIANT);
    outer.pvarVal = &inner;
    Var value;
    // Two references are followed, outer to inner and inner to number, and the result is a plain
    // VT_I4 with no by-reference flag.
    ASSERT_EQ(VariantCopyInd(&value, &outer), S_OK);
    EXPECT_EQ(value.v.vt, VT_I4);
    EXPECT_EQ(value.v.lVal, 42);
}

TEST(Variant, InvalidTypesAreRefused)
{
    VARIANT bad = variantOf(15);
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
    Var dest;
    EXPECT_EQ(VariantCopy(&dest, &bad), DISP_E_BADVARTYPE);
    VARIANT plainVariant = variantOf(VT_VARIANT);  // only by reference or in arrays
    EXPECT_EQ(VariantCopy(&dest, &plainVariant), DISP_E_BADVARTYPE);
    VARIANT ok = i4(1);
    // The target type is validated too, even when the source is fine.
    EXPECT_EQ(VariantChangeType(&dest, &ok, 0, 15), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantChangeType(&dest, &ok, 0, VT_BYREF | VT_I4), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

// ---- VariantChangeType ----

namespace {

// The value of a numeric or boolean VARIANT as a double, for comparison.
double numericValue(const VARIANT& v)
{
    switch (v.vt) {
    // The cast reads the byte as signed even where plain char is unsigned.
    case VT_I1: return static_cast<int8_t>(v.cVal);
    case VT_UI1: return v.bVal;
    case VT_I2: return v.iVal;
    case VT_UI2: return v.uiVal;
    case VT_I4: case VT_INT: return v.lVal;
    case VT_UI4: case VT_UINT: return v.ulVal;
    // A double is exact only up to 2^53, so INT64_MAX becomes 2^63 here. Tests that need every bit
    // compare llVal or ullVal directly.
    case VT_I8: return static_cast<double>(v.llVal);
    case VT_UI8: return static_cast<double>(v.ullVal);
    case VT_R4: return v.fltVal;
    case VT_R8: case VT_DATE: return v.dblVal;
    case VT_CY: return static_cast<double>(v.cyVal.int64);  // raw units
    case VT_BOOL: return v.boolVal;
    case VT_ERROR: return v.scode;
    // ADD_FAILURE marks the test as failed but doesn't leave the function, so a value must still
    // be returned.
    default: ADD_FAILURE() << "not numeric: " << v.vt; return 0;
    }
}

// One row of the numeric table. The sources are scalars that own nothing, so rows can be copied
// freely. For VT_CY targets the expected value is in raw units, and for failing rows it is
// ignored.
struct NumericCase {
    VARIANT source;
    VARTYPE target;
    HRESULT hr;
    double expected;
};

}  // namespace

TEST(ChangeType, NumbersRoundHalfToEvenAndOverflow)
{
    VARIANT ui8Max = variantOf(VT_UI8);
    ui8Max.ullVal = UINT64_MAX;
    VARIANT i8Max = variantOf(VT_I8);
    i8Max.llVal = INT64_MAX;
    VARIANT ui4Max = variantOf(VT_UI4);
    ui4Max.ulVal = UINT32_MAX;
    VARIANT yes = variantOf(VT_BOOL);
    yes.boolVal = VARIANT_TRUE;
    // VT_CY stores the amount times 10000. 2.5 rounds to the even 2, and -35000, which is -3.5,
    // rounds to the even -4.
    VARIANT cy25 = variantOf(VT_CY);
    cy25.cyVal.int64 = 25000;  // 2.5
    VARIANT cyNeg35 = variantOf(VT_CY);
    cyNeg35.cyVal.int64 = -35000;
    VARIANT f = variantOf(VT_R4);
    f.fltVal = 1.5f;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Rounding comes before the range check. 255.4 fits a byte as 255, but 255.5 becomes 256 and
    // overflows; -0.4 becomes 0, but -0.6 becomes -1 and is refused. -128.5 still fits VT_I1
    // because the tie goes to the even -128. 9.2233720368547758e18 is 2^63, one more than
    // INT64_MAX. For currency, 1.23456 scales to 12345.6 and is stored as 12346.
    const NumericCase cases[] = {
        {r8(2.5), VT_I4, S_OK, 2},
        {r8(3.5), VT_I4, S_OK, 4},
        {r8(-2.5), VT_I4, S_OK, -2},
        {r8(-3.5), VT_I4, S_OK, -4},
        {r8(2.4999999), VT_I4, S_OK, 2},
        {r8(2.5000001), VT_I4, S_OK, 3},
        {f, VT_I2, S_OK, 2},
        {r8(2147483646.5), VT_I4, S_OK, 2147483646},
        {r8(2147483647.5), VT_I4, DISP_E_OVERFLOW, 0},  // rounds to 2^31
        {r8(-2147483648.5), VT_I4, S_OK, -2147483648.0},
        {r8(255.4), VT_UI1, S_OK, 255},
        {r8(255.5), VT_UI1, DISP_E_OVERFLOW, 0},
        {r8(-0.4), VT_UI1, S_OK, 0},
        {r8(-0.6), VT_UI1, DISP_E_OVERFLOW, 0},
        {r8(nan), VT_I4, DISP_E_OVERFLOW, 0},
        {r8(9.2233720368547758e18), VT_I8, DISP_E_OVERFLOW, 0},
        {r8(1e300), VT_R4, DISP_E_OVERFLOW, 0},
        {r8(1e300), VT_CY, DISP_E_OVERFLOW, 0},
        {r8(1.23456), VT_CY, S_OK, 12346},
        {r8(-128.5), VT_I1, S_OK, -128},
        {r8(-129), VT_I1, DISP_E_OVERFLOW, 0},
        {i4(40000), VT_I2, DISP_E_OVERFLOW, 0},
        {i4(-32768), VT_I2, S_OK, -32768},
        {i4(-1), VT_UI4, DISP_E_OVERFLOW, 0},
        {i4(-1), VT_UI2, DISP_E_OVERFLOW, 0},
        {ui4Max, VT_I4, DISP_E_OVERFLOW, 0},
        {ui4Max, VT_R8, S_OK, 4294967295.0},
        {i8Max, VT_UI8, S_OK, static_cast<double>(INT64_MAX)},
        {ui8Max, VT_I8, DISP_E_OVERFLOW, 0},
        {i8Max, VT_CY, DISP_E_OVERFLOW, 0},
        {cy25, VT_I4, S_OK, 2},
        {cyNeg35, VT_I4, S_OK, -4},
        {cy25, VT_R8, S_OK, 2.5},
        {i4(7), VT_CY, S_OK, 70000},
        {yes, VT_I4, S_OK, -1},
        {yes, VT_R8, S_OK, -1},
        {i4(5), VT_BOOL, S_OK, VARIANT_TRUE},
        {r8(0.0), VT_BOOL, S_OK, VARIANT_FALSE},
        {r8(0.25), VT_BOOL, S_OK, VARIANT_TRUE},
        {variantOf(VT_EMPTY), VT_I4, S_OK, 0},
        {variantOf(VT_EMPTY), VT_R8, S_OK, 0},
        {variantOf(VT_NULL), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {i4(static_cast<LONG>(0x80004005)), VT_ERROR, S_OK, static_cast<double>(static_cast<SCODE>(0x80004005))},
        {r8(1e7), VT_DATE, DISP_E_OVERFLOW, 0},
        {r8(45000.25), VT_DATE, S_OK, 45000.25},
    };
    for (const NumericCase& c : cases) {
        // Only VT_R8 sources print their value, since dblVal means nothing for the other types in
        // the union.
        SCOPED_TRACE(testing::Message() << "vt " << c.source.vt << " -> " << c.target << " value "
                                        << (c.source.vt == VT_R8 ? c.source.dblVal : 0));
        // A new, empty destination for each row is what gives the VT_EMPTY check after a failure
        // its meaning.
        Var result;
        ASSERT_EQ(VariantChangeType(&result, &c.source, 0, c.target), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(result.v.vt, c.target);
            EXPECT_EQ(numericValue(result.v), c.expected);
        } else {
            EXPECT_EQ(result.v.vt, VT_EMPTY);  // a failed conversion leaves the destination alone
        }
    }
}

TEST(ChangeType, TextParsesLocaleInvariantDecimals)
{
    struct Case {
        const char* text;
        VARTYPE target;
        HRESULT hr;
        double expected;
    };
    // Spaces around the number are skipped, but the rest must be consumed entirely, so "12abc", "1
    // 2" and "1e" are mismatches. A well-formed number that doesn't fit is an overflow instead:
    // 3000000000 fails for VT_I4 yet fits VT_UI4. Fractions round as for reals, -7.5 to -8 and 6.5
    // to 6. The words True and False count only when the target is VT_BOOL.
    const Case cases[] = {
        {"42", VT_I4, S_OK, 42},
        {"  42\t", VT_I4, S_OK, 42},
        {"+5", VT_I2, S_OK, 5},
        {"-7.5", VT_I4, S_OK, -8},
        {"6.5", VT_I4, S_OK, 6},
        {"1e3", VT_I4, S_OK, 1000},
        {"2.5E-1", VT_R8, S_OK, 0.25},
        {".5", VT_R8, S_OK, 0.5},
        {"3000000000", VT_I4, DISP_E_OVERFLOW, 0},
        {"3000000000", VT_UI4, S_OK, 3000000000.0},
        {"1e400", VT_R8, DISP_E_OVERFLOW, 0},
        {"-1", VT_UI1, DISP_E_OVERFLOW, 0},
        {"", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"   ", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"12abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"1 2", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"1,5", VT_R8, DISP_E_TYPEMISMATCH, 0},
        {"0x10", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"1e", VT_R8, DISP_E_TYPEMISMATCH, 0},
        {"-", VT_R8, DISP_E_TYPEMISMATCH, 0},
        {"True", VT_BOOL, S_OK, VARIANT_TRUE},
        {"false", VT_BOOL, S_OK, VARIANT_FALSE},
        {"2", VT_BOOL, S_OK, VARIANT_TRUE},
        {"0", VT_BOOL, S_OK, VARIANT_FALSE},
        {"yes", VT_BOOL, DISP_E_TYPEMISMATCH, 0},
        {"True", VT_I4, DISP_E_TYPEMISMATCH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" -> " << c.target);
        Var source(text(c.text));
        Var result;
        ASSERT_EQ(VariantChangeType(&result, &source, 0, c.target), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(numericValue(result.v), c.expected);
        }
    }

    // 64-bit integers are parsed exactly, not through a double.
    Var big(text("9223372036854775807"));
    Var result;
    // As a double this text would round up to 2^63 and be refused as an overflow.
    ASSERT_EQ(VariantChangeType(&result, &big, 0, VT_I8), S_OK);
    EXPECT_EQ(result.v.llVal, INT64_MAX);
    Var huge(text("18446744073709551615"));
    ASSERT_EQ(VariantChangeType(&result, &huge, 0, VT_UI8), S_OK);
    EXPECT_EQ(result.v.ullVal, UINT64_MAX);
    ASSERT_EQ(VariantChangeType(&result, &huge, 0, VT_I8), DISP_E_OVERFLOW);
}

TEST(ChangeType, NumbersFormatAsThePlatformDoes)
{
    VARIANT f = variantOf(VT_R4);
    // Widened to double, 0.1f is about 0.10000000149. The expected "0.1" therefore requires
    // formatting at single precision.
    f.fltVal = 0.1f;
    VARIANT yes = variantOf(VT_BOOL);
    yes.boolVal = VARIANT_TRUE;
    VARIANT no = variantOf(VT_BOOL);
    VARIANT cy = variantOf(VT_CY);
    cy.cyVal.int64 = -12345;
    VARIANT cyWhole = variantOf(VT_CY);
    cyWhole.cyVal.int64 = 150000;
    VARIANT ui8 = variantOf(VT_UI8);
    ui8.ullVal = UINT64_MAX;
    VARIANT i1 = variantOf(VT_I1);
    i1.cVal = -5;

    struct Case {
        VARIANT source;
        USHORT flags;
        const char* expected;
    };
    // Reals are written with at most 15 significant digits, so 0.1 + 0.2 gives "0.3".
    // 123456789012345 has 15 digits and stays plain, while 1e15 would need 16 and switches to an
    // exponent. At the small end 0.0001 is plain and 0.00001 becomes "1E-05". Negative zero loses
    // its sign, and currency drops trailing zeros, so 150000 raw units read "15".
    const Case cases[] = {
        {r8(0.5), 0, "0.5"},
        {r8(1e21), 0, "1E+21"},
        {r8(1e15), 0, "1E+15"},
        {r8(123456789012345.0), 0, "123456789012345"},
        {r8(0.1 + 0.2), 0, "0.3"},
        {r8(-1.25), 0, "-1.25"},
        {r8(0.0001), 0, "0.0001"},
        {r8(0.00001), 0, "1E-05"},
        {r8(-0.0), 0, "0"},
        {r8(48000), 0, "48000"},
        {f, 0, "0.1"},
        {i4(-12), 0, "-12"},
        {ui8, 0, "18446744073709551615"},
        {i1, 0, "-5"},
        {yes, 0, "-1"},
        {no, 0, "0"},
        {yes, VARIANT_ALPHABOOL, "True"},
        {no, VARIANT_ALPHABOOL, "False"},
        {cy, 0, "-1.2345"},
        {cyWhole, 0, "15"},
        {variantOf(VT_EMPTY), 0, ""},
    };
    for (const Case& c : cases) {
        Var result;
        ASSERT_EQ(VariantChangeType(&result, &c.source, c.flags, VT_BSTR), S_OK) << c.expected;
        ASSERT_EQ(result.v.vt, VT_BSTR);
        // This also covers the VT_EMPTY row, which must produce an allocated empty string rather
        // than a null one.
        ASSERT_NE(result.v.bstrVal, nullptr);
        EXPECT_EQ(nuv::Utf8FromBstr(result.v.bstrVal), c.expected);
    }

    // Text written this way reads back as the same double.
    for (double d : {0.5, -3.25, 1e21, 1e-7, 48000.0, 123456.789}) {
        Var textForm;
        // Exact equality is fair here because each value needs no more than 15 significant digits.
        // 0.1 + 0.2 would come back as 0.3, a different double.
        VARIANT number = r8(d);
        ASSERT_EQ(VariantChangeType(&textForm, &number, 0, VT_BSTR), S_OK);
        Var back;
        ASSERT_EQ(VariantChangeType(&back, &textForm, 0, VT_R8), S_OK);
        EXPECT_EQ(back.v.dblVal, d);
    }
}

TEST(ChangeType, NullEmptyAndUnsupportedPairs)
{
    Var result;
    VARIANT null = variantOf(VT_NULL);
    EXPECT_EQ(VariantChangeType(&result, &null, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&result, &null, 0, VT_BOOL), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(VariantChangeType(&result, &null, 0, VT_NULL), S_OK);
    EXPECT_EQ(result.v.vt, VT_NULL);
    VARIANT one = i4(1);
    // The reverse is closed as well: only a null converts to VT_NULL.
    EXPECT_EQ(VariantChangeType(&result, &one, 0, VT_NULL), DISP_E_TYPEMISMATCH);

    // Anything becomes empty; the old content of the destination is freed.
    Var holder(text("old"));
    ASSERT_EQ(VariantChangeType(&holder, &null, 0, VT_EMPTY), S_OK);
    EXPECT_EQ(holder.v.vt, VT_EMPTY);

    VARIANT error = variantOf(VT_ERROR);
    error.scode = E_FAIL;
    EXPECT_EQ(VariantChangeType(&result, &error, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&result, &one, 0, VT_ARRAY | VT_I4), DISP_E_TYPEMISMATCH);
    Var word(text("x"));
    EXPECT_EQ(VariantChangeType(&result, &word, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
}

TEST(ChangeType, InPlaceAndByReference)
{
    // In place: the string is freed (ASan would see a leak) and replaced.
    Var v(text(" 17 "));
    // The number has to be parsed before the string is freed, as both live in the same VARIANT.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(v.v.vt, VT_I4);
    EXPECT_EQ(v.v.lVal, 17);
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(nuv::Utf8FromBstr(v.v.bstrVal), "17");

    // A failed in-place conversion keeps the source.
    Var word(text("seventeen"));
    EXPECT_EQ(VariantChangeType(&word, &word, 0, VT_I4), DISP_E_TYPEMISMATCH);
    // The destination may be changed only once the conversion has succeeded, otherwise the text
    // would be lost here.
    EXPECT_EQ(nuv::Utf8FromBstr(word.v.bstrVal), "seventeen");

    // By reference: the target is read, never freed, even in place.
    BSTR target = SysAllocString(u"2.5");
    VARIANT ref = variantOf(VT_BYREF | VT_BSTR);
    ref.pbstrVal = &target;
    // The VARIANT turns from a reference into a plain real. The string it pointed to still belongs
    // to the test, which frees it below.
    ASSERT_EQ(VariantChangeType(&ref, &ref, 0, VT_R8), S_OK);
    EXPECT_EQ(ref.vt, VT_R8);
    EXPECT_EQ(ref.dblVal, 2.5);
    EXPECT_EQ(nuv::Utf8FromBstr(target), "2.5");
    SysFreeString(target);

    double number = 3.5;
    VARIANT inner = variantOf(VT_BYREF | VT_R8);
    inner.pdblVal = &number;
    VARIANT outer = variantOf(VT_BYREF | VT_VARIANT);
    outer.pvarVal = &inner;
    Var result;
    // The chain of two references is resolved first, then 3.5 rounds to the even 4.
    ASSERT_EQ(VariantChangeType(&result, &outer, 0, VT_I2), S_OK);
    EXPECT_EQ(result.v.iVal, 4);
}

TEST(ChangeType, ObjectsQueryInterfacesAndGiveTheirValue)
{
    auto object = ValueObject::create(7);
    const ULONG baseRefs = object->refs();
    {
        Var dispatch(variantOf(VT_DISPATCH));
        dispatch.v.pdispVal = object.get();
        object->AddRef();

        Var unknown;
        // Moving between interface types adds a reference for the result and leaves the source's
        // in place.
        ASSERT_EQ(VariantChangeType(&unknown, &dispatch, 0, VT_UNKNOWN), S_OK);
        EXPECT_EQ(unknown.v.vt, VT_UNKNOWN);
        EXPECT_EQ(unknown.v.punkVal, static_cast<IUnknown*>(object.get()));
        Var back;
        ASSERT_EQ(VariantChangeType(&back, &unknown, 0, VT_DISPATCH), S_OK);
        EXPECT_EQ(back.v.pdispVal, object.get());
        // dispatch, unknown and back each hold one reference.
        EXPECT_EQ(object->refs(), baseRefs + 3);

        Var value;
        // With a scalar target the object is asked for its value, the 7 it was created with. This
        // works from VT_UNKNOWN as well, and VARIANT_NOVALUEPROP turns it off.
        ASSERT_EQ(VariantChangeType(&value, &dispatch, 0, VT_R8), S_OK);
        EXPECT_EQ(value.v.dblVal, 7.0);
        ASSERT_EQ(VariantChangeType(&value, &unknown, 0, VT_BSTR), S_OK);
        EXPECT_EQ(nuv::Utf8FromBstr(value.v.bstrVal), "7");
        EXPECT_EQ(VariantChangeType(&value, &dispatch, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);

        Var none(variantOf(VT_DISPATCH));
        // A null pointer may change its interface type and stays null, but there is no object to
        // ask for a value, so a number is refused.
        ASSERT_EQ(VariantChangeType(&value, &none, 0, VT_UNKNOWN), S_OK);
        EXPECT_EQ(value.v.punkVal, nullptr);
        EXPECT_EQ(VariantChangeType(&value, &none, 0, VT_I4), DISP_E_TYPEMISMATCH);
    }
    // The value conversions must not have kept any reference once the holders are gone.
    EXPECT_EQ(object->refs(), baseRefs);
}
