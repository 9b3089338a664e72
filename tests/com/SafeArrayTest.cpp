/*
 * Checks SAFEARRAY handling: layout, element types, ownership, locking and resizing. Arrays are
 * mainly held in Array, whose deleter also expects the destruction to succeed, so a test that
 * leaves a lock behind fails. Storing or reading a string, interface or variant makes a separate
 * copy or reference, so the array and the caller each free their own. Resizing changes only the
 * rightmost dimension, which keeps the offsets of existing elements valid because the leftmost
 * index varies fastest.
 */
#include "ValueObject.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ArrayDeleter {
    void operator()(SAFEARRAY* psa) const { EXPECT_EQ(SafeArrayDestroy(psa), S_OK); }
};
using Array = std::unique_ptr<SAFEARRAY, ArrayDeleter>;

// Reading hands out a new string, which has to be freed here; the one in the array stays. A null
// element comes back as empty text.
std::string elementText(SAFEARRAY* psa, LONG index)
{
    BSTR s = nullptr;
    EXPECT_EQ(SafeArrayGetElement(psa, &index, &s), S_OK);
    std::string result = nuv::Utf8FromBstr(s);
    SysFreeString(s);
    return result;
}

}  // namespace

TEST(SafeArray, BoundsAreStoredRightmostFirstAndLeftmostIndexVariesFastest)
{
    // Three rows from 1, two columns from -1: a(1..3, -1..0).
    SAFEARRAYBOUND bounds[] = {{3, 1}, {2, -1}};
    Array a(SafeArrayCreate(VT_I4, 2, bounds));
    ASSERT_TRUE(a);
    EXPECT_EQ(SafeArrayGetDim(a.get()), 2u);
    EXPECT_EQ(SafeArrayGetElemsize(a.get()), 4u);
    // Bounds are passed leftmost first but stored in reverse, so slot 0 describes the columns. The
    // query functions count dimensions from 1 at the left, which makes dimension 1 the rows.
    EXPECT_EQ(a->rgsabound[0].cElements, 2u);
    EXPECT_EQ(a->rgsabound[0].lLbound, -1);
    LONG lo = 0, hi = 0;
    ASSERT_EQ(SafeArrayGetLBound(a.get(), 1, &lo), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(a.get(), 1, &hi), S_OK);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
    ASSERT_EQ(SafeArrayGetLBound(a.get(), 2, &lo), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(a.get(), 2, &hi), S_OK);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 0);
    EXPECT_EQ(SafeArrayGetLBound(a.get(), 0, &lo), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(a.get(), 3, &hi), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(a.get(), 1, nullptr), E_POINTER);

    for (LONG i = 1; i <= 3; ++i) {
        for (LONG j = -1; j <= 0; ++j) {
            LONG index[] = {i, j};
            LONG value = i * 10 + j;
            ASSERT_EQ(SafeArrayPutElement(a.get(), index, &value), S_OK);
        }
    }
    // A full column of three rows comes before the next one: a(2, 0) holds 20 at offset 1 + 1 * 3
    // = 4.
    LONG* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(a.get(), reinterpret_cast<void**>(&data)), S_OK);
    for (LONG i = 1; i <= 3; ++i)
        for (LONG j = -1; j <= 0; ++j)
            EXPECT_EQ(data[(i - 1) + (j + 1) * 3], i * 10 + j);
    ASSERT_EQ(SafeArrayUnaccessData(a.get()), S_OK);

    // One step beyond each of the four edges: rows 0 and 4, columns -2 and 1. The other index of
    // each pair is valid, so the bad one alone must be caught.
    const LONG outside[][2] = {{0, 0}, {4, 0}, {1, -2}, {1, 1}};
    for (const auto& index : outside) {
        LONG value = 0;
        LONG copy[] = {index[0], index[1]};
        EXPECT_EQ(SafeArrayGetElement(a.get(), copy, &value), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayPutElement(a.get(), copy, &value), DISP_E_BADINDEX);
    }
}

TEST(SafeArray, ElementSizesAndTypes)
{
    // The feature flags are compared whole, so an extra flag fails just like a missing one.
    const struct {
        VARTYPE vt;
        UINT size;
        USHORT features;
    } cases[] = {
        {VT_UI1, 1, FADF_HAVEVARTYPE},
        {VT_I2, 2, FADF_HAVEVARTYPE},
        {VT_BOOL, 2, FADF_HAVEVARTYPE},
        {VT_R4, 4, FADF_HAVEVARTYPE},
        {VT_ERROR, 4, FADF_HAVEVARTYPE},
        {VT_R8, 8, FADF_HAVEVARTYPE},
        {VT_CY, 8, FADF_HAVEVARTYPE},
        {VT_BSTR, sizeof(BSTR), FADF_HAVEVARTYPE | FADF_BSTR},
        {VT_DISPATCH, sizeof(void*), FADF_HAVEVARTYPE | FADF_DISPATCH},
        {VT_UNKNOWN, sizeof(void*), FADF_HAVEVARTYPE | FADF_UNKNOWN},
        {VT_VARIANT, sizeof(VARIANT), FADF_HAVEVARTYPE | FADF_VARIANT},
    };
    for (const auto& c : cases) {
        Array a(SafeArrayCreateVector(c.vt, 0, 3));
        ASSERT_TRUE(a) << c.vt;
        EXPECT_EQ(SafeArrayGetElemsize(a.get()), c.size) << c.vt;
        EXPECT_EQ(a->fFeatures, c.features) << c.vt;
        VARTYPE vt = VT_EMPTY;
        ASSERT_EQ(SafeArrayGetVartype(a.get(), &vt), S_OK);
        EXPECT_EQ(vt, c.vt);
    }
    for (VARTYPE vt : std::initializer_list<VARTYPE>{VT_EMPTY, VT_NULL, VT_DECIMAL, VT_VOID, VT_BYREF | VT_I4})
        EXPECT_EQ(SafeArrayCreateVector(vt, 0, 1), nullptr) << vt;
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, nullptr), nullptr);
}

TEST(SafeArray, SizesThatWouldWrapAreRefused)
{
    // In 64 bits this product wraps to 0, which would look like an empty array to a check made
    // after multiplying.
    SAFEARRAYBOUND wraps[] = {{0x10000, 0}, {0x10000, 0}, {0x10000, 0}, {0x10000, 0}};  // 2^64 elements
    EXPECT_EQ(SafeArrayCreate(VT_UI1, 4, wraps), nullptr);
    SAFEARRAYBOUND bytesWrap[] = {{0x40000000, 0}, {0x40, 0}};  // 2^36 elements of 8 bytes
    EXPECT_EQ(SafeArrayCreate(VT_R8, 2, bytesWrap), nullptr);
    // The last index would be INT32_MIN + 0xFFFFFFFF - 1 = 0x7FFFFFFE, still a valid LONG, so it
    // is the byte size that gets refused.
    EXPECT_EQ(SafeArrayCreateVector(VT_VARIANT, INT32_MIN, 0xFFFFFFFFu), nullptr);  // 96 GiB
    // Indices must stay LONGs: the upper bound would pass INT32_MAX.
    EXPECT_EQ(SafeArrayCreateVector(VT_I4, 0x7FFFFFFF, 2), nullptr);
    // With no elements the upper bound is the lower bound minus 1, and no LONG lies below
    // INT32_MIN.
    EXPECT_EQ(SafeArrayCreateVector(VT_I4, INT32_MIN, 0), nullptr);

    // An empty dimension makes an empty array however large the others are.
    SAFEARRAYBOUND empty[] = {{0x7FFFFFFF, 0}, {0, 0}};
    Array a(SafeArrayCreate(VT_I4, 2, empty));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pvData, nullptr);
    LONG index[] = {0, 0};
    LONG value = 0;
    EXPECT_EQ(SafeArrayGetElement(a.get(), index, &value), DISP_E_BADINDEX);
    // ... and growing it must not wrap either.
    SAFEARRAYBOUND grow{16, 0};  // 2^31 * 16 elements of 4 bytes
    // This would need about 128 GiB. The array must survive the failure, since the deleter still
    // has to destroy it.
    EXPECT_EQ(SafeArrayRedim(a.get(), &grow), E_OUTOFMEMORY);
}

TEST(SafeArray, StringElementsAreOwnedCopies)
{
    Array a(SafeArrayCreateVector(VT_BSTR, 5, 3));
    ASSERT_TRUE(a);
    nuv::Bstr mine("first");
    LONG index = 5;
    // A string is passed as the BSTR itself, not by address as plain values are. Index 5 is the
    // lower bound and therefore slot 0 of the data.
    ASSERT_EQ(SafeArrayPutElement(a.get(), &index, mine.get()), S_OK);
    BSTR* slots = static_cast<BSTR*>(a->pvData);
    EXPECT_NE(slots[0], mine.get());
    nuv::Bstr second("second");
    ASSERT_EQ(SafeArrayPutElement(a.get(), &index, second.get()), S_OK);  // frees "first"
    index = 6;
    ASSERT_EQ(SafeArrayPutElement(a.get(), &index, nullptr), S_OK);
    EXPECT_EQ(elementText(a.get(), 5), "second");
    EXPECT_EQ(elementText(a.get(), 6), "");
    EXPECT_EQ(mine.utf8(), "first");

    // The copy has its own strings and the same bounds, so a later change to the original must not
    // show in it.
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(a.get(), &copy), S_OK);
    Array owned(copy);
    index = 5;
    nuv::Bstr changed("changed");
    ASSERT_EQ(SafeArrayPutElement(a.get(), &index, changed.get()), S_OK);
    EXPECT_EQ(elementText(copy, 5), "second");
    LONG lo = 0;
    ASSERT_EQ(SafeArrayGetLBound(copy, 1, &lo), S_OK);
    EXPECT_EQ(lo, 5);
}

TEST(SafeArray, VariantAndInterfaceElementsReleaseOnDestroy)
{
    auto object = ValueObject::create();
    const ULONG baseRefs = object->refs();
    {
        Array objects(SafeArrayCreateVector(VT_DISPATCH, 0, 2));
        ASSERT_TRUE(objects);
        LONG index = 0;
        ASSERT_EQ(SafeArrayPutElement(objects.get(), &index, static_cast<IDispatch*>(object.get())), S_OK);
        index = 1;
        ASSERT_EQ(SafeArrayPutElement(objects.get(), &index, static_cast<IDispatch*>(object.get())), S_OK);
        EXPECT_EQ(object->refs(), baseRefs + 2);
        ASSERT_EQ(SafeArrayPutElement(objects.get(), &index, nullptr), S_OK);
        EXPECT_EQ(object->refs(), baseRefs + 1);
        IDispatch* got = nullptr;
        index = 0;
        ASSERT_EQ(SafeArrayGetElement(objects.get(), &index, &got), S_OK);
        EXPECT_EQ(got, object.get());
        EXPECT_EQ(object->refs(), baseRefs + 2);
        // Reading an interface added a reference for the caller, which is given back here.
        got->Release();

        Array variants(SafeArrayCreateVector(VT_VARIANT, 0, 2));
        ASSERT_TRUE(variants);
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(u"inside");
        // index is still 0 from the read above. The array copies the string, so v can be cleared
        // right after.
        ASSERT_EQ(SafeArrayPutElement(variants.get(), &index, &v), S_OK);
        VariantClear(&v);
        // v only borrows the pointer, without AddRef, so it must not be cleared: that would
        // release a reference it never took.
        v.vt = VT_DISPATCH;
        v.pdispVal = object.get();
        index = 1;
        ASSERT_EQ(SafeArrayPutElement(variants.get(), &index, &v), S_OK);  // adds its own reference
        EXPECT_EQ(object->refs(), baseRefs + 2);

        // A variant holding the array copies it deeply and destroys it on clear.
        VARIANT holder;
        // holder borrows the array that variants owns; clearing it as well would destroy the array
        // twice.
        VariantInit(&holder);
        holder.vt = VT_ARRAY | VT_VARIANT;
        holder.parray = variants.get();
        VARIANT copy;
        VariantInit(&copy);
        ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);
        EXPECT_NE(copy.parray, variants.get());
        // The third reference comes from the object element in the copied array; clearing the copy
        // takes it away again.
        EXPECT_EQ(object->refs(), baseRefs + 3);
        index = 0;
        VARIANT element;  // deliberately not initialised: Get writes it
        ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &element), S_OK);
        EXPECT_EQ(element.vt, VT_BSTR);
        EXPECT_EQ(nuv::Utf8FromBstr(element.bstrVal), "inside");
        VariantClear(&element);
        ASSERT_EQ(VariantClear(&copy), S_OK);
        EXPECT_EQ(object->refs(), baseRefs + 2);
    }
    EXPECT_EQ(object->refs(), baseRefs);
}

TEST(SafeArray, LockedArraysRefuseDestroyAndRedim)
{
    // A raw pointer, because holder takes over the array and its VariantClear does the destroying.
    SAFEARRAY* a = SafeArrayCreateVector(VT_BSTR, 0, 2);
    ASSERT_NE(a, nullptr);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(a, &data), S_OK);
    EXPECT_EQ(data, a->pvData);
    EXPECT_EQ(SafeArrayDestroy(a), DISP_E_ARRAYISLOCKED);
    SAFEARRAYBOUND bound{4, 0};
    EXPECT_EQ(SafeArrayRedim(a, &bound), DISP_E_ARRAYISLOCKED);
    VARIANT holder;
    VariantInit(&holder);
    holder.vt = VT_ARRAY | VT_BSTR;
    holder.parray = a;
    // A failed clear must leave type and pointer in place; with the type reset, nothing would free
    // the array later.
    EXPECT_EQ(VariantClear(&holder), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(holder.vt, VT_ARRAY | VT_BSTR);  // still owns the array
    ASSERT_EQ(SafeArrayUnaccessData(a), S_OK);
    // The lock count is back at zero, so there is no lock left for this call to undo.
    EXPECT_EQ(SafeArrayUnlock(a), E_UNEXPECTED);
    EXPECT_EQ(VariantClear(&holder), S_OK);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, RedimKeepsDataAndFreesWhatItCuts)
{
    Array strings(SafeArrayCreateVector(VT_BSTR, 1, 3));
    ASSERT_TRUE(strings);
    for (LONG i = 1; i <= 3; ++i) {
        nuv::Bstr s(std::to_string(i * 11));
        ASSERT_EQ(SafeArrayPutElement(strings.get(), &i, s.get()), S_OK);
    }
    // Cutting to one element drops "22" and "33"; growing again does not bring them back, and
    // elements 2 to 4 are new.
    SAFEARRAYBOUND shorter{1, 1};
    ASSERT_EQ(SafeArrayRedim(strings.get(), &shorter), S_OK);  // ASan: the cut strings are freed
    SAFEARRAYBOUND longer{4, 1};
    ASSERT_EQ(SafeArrayRedim(strings.get(), &longer), S_OK);
    EXPECT_EQ(elementText(strings.get(), 1), "11");
    EXPECT_EQ(elementText(strings.get(), 4), "");  // new slots are empty strings

    // Two dimensions: the rightmost changes, the leftmost keeps its elements.
    SAFEARRAYBOUND bounds[] = {{2, 0}, {2, 0}};
    Array grid(SafeArrayCreate(VT_I2, 2, bounds));
    ASSERT_TRUE(grid);
    LONG index[] = {1, 1};
    SHORT value = 99;
    ASSERT_EQ(SafeArrayPutElement(grid.get(), index, &value), S_OK);
    // With two rows, (1, 1) sits at offset 1 + 1 * 2 = 3 both before and after. The new column
    // takes offsets 4 and 5, so (1, 2) is the last element and starts as zero.
    SAFEARRAYBOUND wider{3, 0};
    ASSERT_EQ(SafeArrayRedim(grid.get(), &wider), S_OK);
    LONG hi = 0;
    ASSERT_EQ(SafeArrayGetUBound(grid.get(), 2, &hi), S_OK);
    EXPECT_EQ(hi, 2);
    ASSERT_EQ(SafeArrayGetUBound(grid.get(), 1, &hi), S_OK);
    EXPECT_EQ(hi, 1);
    SHORT read = 0;
    ASSERT_EQ(SafeArrayGetElement(grid.get(), index, &read), S_OK);
    EXPECT_EQ(read, 99);
    LONG added[] = {1, 2};
    ASSERT_EQ(SafeArrayGetElement(grid.get(), added, &read), S_OK);
    EXPECT_EQ(read, 0);

    // The last index would be 0x7FFFFFFF + 1, past the range of LONG, so this counts as a bad
    // argument rather than a lack of memory.
    SAFEARRAYBOUND badBound{2, 0x7FFFFFFF};
    EXPECT_EQ(SafeArrayRedim(grid.get(), &badBound), E_INVALIDARG);
}

TEST(SafeArray, NullArgumentsAreSafe)
{
    EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
    LONG lo = 0;
    EXPECT_EQ(SafeArrayGetLBound(nullptr, 1, &lo), E_INVALIDARG);
    VARTYPE vt;
    EXPECT_EQ(SafeArrayGetVartype(nullptr, &vt), E_INVALIDARG);
    // Starts as junk: copying a null array succeeds and has to write null.
    SAFEARRAY* out = reinterpret_cast<SAFEARRAY*>(1);
    EXPECT_EQ(SafeArrayCopy(nullptr, &out), S_OK);
    EXPECT_EQ(out, nullptr);
    Array a(SafeArrayCreateVector(VT_I4, 0, 1));
    LONG index = 0;
    EXPECT_EQ(SafeArrayGetElement(a.get(), &index, nullptr), E_POINTER);
    // Plain elements need an address to copy from, so null is an error here, although it is a
    // storable value for strings and interfaces.
    EXPECT_EQ(SafeArrayPutElement(a.get(), &index, nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayCopy(a.get(), nullptr), E_POINTER);
    EXPECT_EQ(SafeArrayAccessData(a.get(), nullptr), E_POINTER);
}
