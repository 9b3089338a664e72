// The RAII helpers a host uses beside ComPtr and Bstr: nuv::Variant owns
// and converts one VARIANT; nuv::SafeArrayView locks an array's data for as
// long as it looks at it.
#include <nuv/NuvAudioTimeLines.h>
#include <nuv/SafeArrayView.h>
#include <nuv/Variant.h>

#include "support/CoCreate.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

ULONG refsOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

TEST(Variant, OwnsItsObjectAcrossCopiesMovesAndOutArguments)
{
    ComPtr<IASelection> selection = nuv::test::coCreate<IASelection>(CLSID_CASelection);
    const ULONG alone = refsOf(selection.get());
    {
        nuv::Variant held = nuv::Variant::fromObject(selection.get());
        EXPECT_EQ(refsOf(selection.get()), alone + 1);
        nuv::Variant copy = held;
        EXPECT_EQ(refsOf(selection.get()), alone + 2);
        nuv::Variant moved = std::move(copy);
        EXPECT_TRUE(copy.isEmpty());
        EXPECT_EQ(refsOf(selection.get()), alone + 2);
        EXPECT_EQ(moved.object<IASelection>().get(), selection.get());
        EXPECT_FALSE(moved.object<IATimeLine>());  // asked for an interface it has not
        moved.put();  // an out-argument starts from an empty VARIANT
        EXPECT_EQ(refsOf(selection.get()), alone + 1);
        held = nuv::Variant::fromLong(3);  // assigning releases what was held
        EXPECT_EQ(refsOf(selection.get()), alone);
        held = nuv::Variant::fromObject(selection.get());
    }
    EXPECT_EQ(refsOf(selection.get()), alone);  // every reference went with its Variant
}

TEST(Variant, ReadersConvertOrSayTheyCannot)
{
    const nuv::Variant text = nuv::Variant::fromString("1250");
    EXPECT_EQ(text.type(), VT_BSTR);
    EXPECT_EQ(text.toLong(), 1250);
    EXPECT_EQ(text.toDouble(), 1250.0);
    EXPECT_EQ(text.toUtf8(), "1250");
    EXPECT_EQ(nuv::Variant::fromString("Snare").toLong(), std::nullopt);
    EXPECT_EQ(nuv::Variant::fromBool(true).toLong(), -1);
    EXPECT_EQ(nuv::Variant::fromLong(0).toBool(), false);
    EXPECT_EQ(nuv::Variant().toLong(), 0);  // empty converts to zero, as VariantChangeType does
    EXPECT_EQ(nuv::Variant::fromObject(nullptr).toLong(), std::nullopt);

    // A value handed out through the control's own param list comes back whole.
    ComPtr<IATimeLine> line = nuv::test::coCreate<IATimeLine>(CLSID_CATimeLine);
    ASSERT_EQ(line->AddParam(nuv::Variant::fromString("take 3").get()), S_OK);
    nuv::Variant read;
    ASSERT_EQ(line->get_Param(0, read.put()), S_OK);
    EXPECT_EQ(read.toUtf8(), "take 3");
}

TEST(SafeArrayView, LocksTheDataForItsLifeAndIndexesFromZero)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 5, 4);  // indices 5 ... 8
    ASSERT_NE(array, nullptr);
    {
        nuv::SafeArrayView<SHORT> samples(array);
        ASSERT_TRUE(samples);
        EXPECT_EQ(samples.status(), S_OK);
        EXPECT_EQ(samples.size(), 4u);
        EXPECT_EQ(samples.lowerBound(), 5);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<SHORT>(-100 * static_cast<int>(i));
        EXPECT_EQ(std::accumulate(samples.begin(), samples.end(), 0), -600);
        EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);  // not while viewed

        nuv::SafeArrayView<SHORT> moved = std::move(samples);  // one lock, handed over
        EXPECT_FALSE(samples);
        EXPECT_EQ(moved.size(), 4u);
    }
    LONG index = 7;
    SHORT third = 0;
    ASSERT_EQ(SafeArrayGetElement(array, &index, &third), S_OK);
    EXPECT_EQ(third, -200);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);  // the view unlocked it
}

TEST(SafeArrayView, RefusesArraysOfAnotherShapeOrType)
{
    SAFEARRAY* floats = SafeArrayCreateVector(VT_R4, 0, 3);
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    SAFEARRAY* grid = SafeArrayCreate(VT_I2, 2, bounds);
    ASSERT_TRUE(floats && grid);
    EXPECT_EQ(nuv::SafeArrayView<SHORT>(floats).status(), DISP_E_TYPEMISMATCH);  // element size
    EXPECT_EQ(nuv::SafeArrayView<LONG>(floats).status(), DISP_E_TYPEMISMATCH);   // same size, other type
    EXPECT_EQ(nuv::SafeArrayView<SHORT>(grid).status(), DISP_E_TYPEMISMATCH);    // two dimensions
    EXPECT_EQ(nuv::SafeArrayView<SHORT>(nullptr).status(), E_POINTER);
    const nuv::SafeArrayView<LONG> empty(nullptr);
    EXPECT_EQ(empty.begin(), empty.end());
    EXPECT_EQ(nuv::SafeArrayView<float>(floats).size(), 3u);
    for (SAFEARRAY* array : {floats, grid})
        EXPECT_EQ(SafeArrayDestroy(array), S_OK);  // a refused view took no lock
}

}  // namespace
