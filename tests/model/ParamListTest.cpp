/*
 * Checks how ParamList keeps VARIANT values and hands them back. Tests fill a list with add, then
 * read it through at, which exposes the stored element, or through get and the typed views, which
 * write to an argument of the caller. Comparing the two routes shows who owns a string or an
 * array. The rest covers the edges: indices outside the list, null outputs, and values that cannot
 * be copied.
 */
#include "model/ParamList.h"
#include "support/VariantValues.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <string>

using nuv::model::ParamList;
using nuv::test::i4;
using nuv::test::Var;

namespace {

// Reads through get, so the string converted here is the caller's copy, not the stored element.
// The checks are EXPECT because gtest's ASSERT macros need a function returning void.
std::string stringAt(const ParamList& list, LONG index)
{
    Var out;
    EXPECT_EQ(list.get(index, &out.v), S_OK);
    EXPECT_EQ(out.v.vt, VT_BSTR);
    return nuv::Utf8FromBstr(out.v.bstrVal);
}

}  // namespace

TEST(ParamList, StoresIndependentCopiesOfStrings)
{
    ParamList list;
    {
        Var source;
        source.v.vt = VT_BSTR;
        source.v.bstrVal = nuv::BstrFromUtf8("first");
        ASSERT_EQ(list.add(source.v), S_OK);
    }  // the caller's string is gone; the list keeps its own

    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(stringAt(list, 0), "first");

    // What get hands out belongs to the caller: freeing it leaves the list intact.
    {
        Var out;
        ASSERT_EQ(list.get(0, &out.v), S_OK);
        // Equal text would not prove a copy; differing BSTR addresses do.
        ASSERT_NE(out.v.bstrVal, list.at(0)->bstrVal);
    }
    EXPECT_EQ(stringAt(list, 0), "first");

    Var replacement;
    replacement.v.vt = VT_BSTR;
    replacement.v.bstrVal = nuv::BstrFromUtf8("second");
    ASSERT_EQ(list.put(0, replacement.v), S_OK);
    EXPECT_EQ(stringAt(list, 0), "second");
}

TEST(ParamList, StoresByReferenceValuesByValue)
{
    ParamList list;
    LONG callerValue = 7;
    VARIANT byRef;
    VariantInit(&byRef);
    byRef.vt = VT_I4 | VT_BYREF;
    byRef.plVal = &callerValue;
    ASSERT_EQ(list.add(byRef), S_OK);
    // Changed after add: a list that kept the pointer would now read 99 instead of 7.
    callerValue = 99;

    // The VT_BYREF flag must be gone as well, or lVal would not be the field in use.
    ASSERT_EQ(list.at(0)->vt, VT_I4);
    EXPECT_EQ(list.at(0)->lVal, 7);
}

TEST(ParamList, RemoveShiftsLaterElementsAndIgnoresOutsideIndices)
{
    ParamList list;
    for (LONG v : {10, 20, 30})
        list.add(i4(v));

    // -1 and 3 lie just outside the valid indices 0 to 2.
    list.remove(-1);
    list.remove(3);
    EXPECT_EQ(list.count(), 3);

    // Drops 20, so 30 moves from index 2 to index 1.
    list.remove(1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0)->lVal, 10);
    EXPECT_EQ(list.at(1)->lVal, 30);

    list.clear();
    EXPECT_EQ(list.count(), 0);
}

TEST(ParamList, GetAndPutOutsideTheListLeaveEverythingAsItIs)
{
    ParamList list;
    list.add(i4(5));

    // A recognisable value in the output: a failing get must neither clear nor overwrite it.
    Var out;
    out.v.vt = VT_I2;
    out.v.iVal = 3;
    EXPECT_EQ(list.get(1, &out.v), E_INVALIDARG);
    EXPECT_EQ(list.get(-1, &out.v), E_INVALIDARG);
    EXPECT_EQ(out.v.vt, VT_I2);
    EXPECT_EQ(out.v.iVal, 3);

    // Index 1 equals the count, so this also shows that put never appends.
    EXPECT_EQ(list.put(1, i4(6)), E_INVALIDARG);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->lVal, 5);
}

TEST(ParamList, ValueThatCannotBeCopiedIsAppendedAsError)
{
    ParamList list;
    VARIANT broken;
    VariantInit(&broken);
    broken.vt = 0x0FFF;  // no such type

    // Although the copy fails, add succeeds and the element still takes up an index; its scode
    // carries a failure code.
    EXPECT_EQ(list.add(broken), S_OK);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->vt, VT_ERROR);
    EXPECT_TRUE(FAILED(list.at(0)->scode));

    // A put of such a value fails and keeps the element.
    EXPECT_TRUE(FAILED(list.put(0, broken)));
    EXPECT_EQ(list.at(0)->vt, VT_ERROR);
}

TEST(ParamList, TypedViewsReadTheValueFieldWithoutConversion)
{
    ParamList list;
    list.add(i4(65537));  // 0x00010001

    Var text;
    text.v.vt = VT_BSTR;
    text.v.bstrVal = nuv::BstrFromUtf8("name");
    list.add(text.v);

    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, 4);
    ASSERT_NE(array, nullptr);
    VARIANT arrayValue;
    VariantInit(&arrayValue);
    arrayValue.vt = VT_ARRAY | VT_I2;
    arrayValue.parray = array;
    list.add(arrayValue);
    SafeArrayDestroy(array);  // the list holds its own copy

    LONG asLong = 0;
    VARIANT_BOOL asShort = 0;
    EXPECT_EQ(list.byLong(0, &asLong), S_OK);
    EXPECT_EQ(asLong, 65537);
    // The view takes the low 16 bits of 0x00010001, which is 1. A converting read would have to
    // fail, as 65537 does not fit in a SHORT.
    EXPECT_EQ(list.byShort(0, &asShort), S_OK);
    EXPECT_EQ(asShort, 1);

    BSTR name = nullptr;
    EXPECT_EQ(list.byBstr(1, &name), S_OK);
    EXPECT_EQ(nuv::Utf8FromBstr(name), "name");
    EXPECT_NE(name, list.at(1)->bstrVal);  // a copy for the caller
    SysFreeString(name);

    LONG_PTR pointer = 0;
    EXPECT_EQ(list.byArrayPtr(2, &pointer), S_OK);
    // Unlike byBstr, this view gives out the address of the list's own array, so the caller must
    // not destroy it.
    EXPECT_EQ(pointer, reinterpret_cast<LONG_PTR>(list.at(2)->parray));
    EXPECT_NE(pointer, 0);

    // A string view of an element that holds no string must not read its
    // value field as an address.
    BSTR placeholder = nuv::BstrFromUtf8("placeholder");
    // A second variable keeps the address, because byBstr overwrites notText with null and the
    // string must still be freed.
    BSTR notText = placeholder;
    EXPECT_EQ(list.byBstr(0, &notText), S_OK);
    EXPECT_EQ(notText, nullptr);
    SysFreeString(placeholder);  // an out-argument is written, never freed
}

TEST(ParamList, TypedViewsLeaveTheOutputUntouchedOnEmptyListOrOutsideIndex)
{
    ParamList empty;
    ParamList one;
    one.add(i4(1));

    for (const ParamList* list : {&empty, &one}) {
        // Index 1 is the first one past the single element. Unlike get, the views answer S_OK
        // here, so only the untouched output tells a caller that nothing was read.
        for (LONG index : {-1, 1, 100}) {
            SCOPED_TRACE(testing::Message() << "count " << list->count() << " index " << index);
            LONG asLong = -77;
            VARIANT_BOOL asShort = -77;
            // An arbitrary address that is compared but never dereferenced.
            BSTR asText = reinterpret_cast<BSTR>(0x1234);
            LONG_PTR asPointer = -77;
            EXPECT_EQ(list->byLong(index, &asLong), S_OK);
            EXPECT_EQ(list->byShort(index, &asShort), S_OK);
            EXPECT_EQ(list->byBstr(index, &asText), S_OK);
            EXPECT_EQ(list->byArrayPtr(index, &asPointer), S_OK);
            EXPECT_EQ(asLong, -77);
            EXPECT_EQ(asShort, -77);
            EXPECT_EQ(asText, reinterpret_cast<BSTR>(0x1234));
            EXPECT_EQ(asPointer, -77);
        }
    }
}

TEST(ParamList, NullOutputsAreRefused)
{
    ParamList list;
    // Index 0 is valid, so E_POINTER can only come from the null output.
    list.add(i4(1));
    EXPECT_EQ(list.get(0, nullptr), E_POINTER);
    EXPECT_EQ(list.byLong(0, nullptr), E_POINTER);
    EXPECT_EQ(list.byShort(0, nullptr), E_POINTER);
    EXPECT_EQ(list.byBstr(0, nullptr), E_POINTER);
    EXPECT_EQ(list.byArrayPtr(0, nullptr), E_POINTER);
}
