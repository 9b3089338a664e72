// GetLineArray: the selection's gains as an array of 32-bit floats.
#include "EnvelopeFixture.h"

#include "automation/SelectionFace.h"

#include <nuv/ComInterfaces.h>

namespace nuv::test {
namespace {

// Checks GetLineArray by requesting a sample range from a new selection and inspecting the
// SAFEARRAY that comes back. Successful results with values are copied through read into an
// ArrayView, so the assertions work on plain values, while the test keeps the array and destroys
// it itself. The remaining tests look at the array bounds or the returned HRESULT directly.
struct ArrayView {
    VARTYPE vt = VT_EMPTY;
    LONG lower = 0;
    std::vector<float> values;
};

// The array must not be null, since its bounds are dereferenced here. Ownership stays with the
// caller.
ArrayView read(SAFEARRAY* array)
{
    ArrayView view;
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    EXPECT_EQ(SafeArrayGetVartype(array, &view.vt), S_OK);
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &view.lower), S_OK);
    const ULONG count = array->rgsabound[0].cElements;
    if (count > 0) {
        void* data = nullptr;
        EXPECT_EQ(SafeArrayAccessData(array, &data), S_OK);
        const float* values = static_cast<const float*>(data);
        view.values.assign(values, values + count);
        // Ends the access lock once the values are copied; SafeArrayDestroy refuses an array that
        // is still locked.
        SafeArrayUnaccessData(array);
    }
    return view;
}

TEST(LineArray, NewSelectionGivesZeroGainsAsR4)
{
    auto selection = automation::SelectionFace::create();
    SAFEARRAY* array = nullptr;
    ASSERT_EQ(selection->GetLineArray(100, 148, &array), S_OK);
    ASSERT_NE(array, nullptr);
    const ArrayView view = read(array);
    EXPECT_EQ(view.vt, VT_R4);
    EXPECT_EQ(view.lower, 0);
    // The end sample is exclusive: 148 - 100 gives 48 values.
    EXPECT_EQ(view.values, std::vector<float>(48, 0.0f));
    SafeArrayDestroy(array);
}

TEST(LineArray, ValuesFollowTheEnvelopeFromTheStartSample)
{
    auto selection = automation::SelectionFace::create();
    audio::Envelope& envelope = selection->state().envelope;
    // The ramp climbs 0.4 per sample, so sample 25 is at -10. The expected gain there is -0.5, a
    // twentieth of it, and each further sample adds 0.02.
    envelope = envelopeWith(0, 100, {{0, -20}, {100, 20}}, 0);
    SAFEARRAY* array = nullptr;
    ASSERT_EQ(selection->GetLineArray(25, 30, &array), S_OK);
    const ArrayView view = read(array);
    ASSERT_EQ(view.values.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(view.values[i], -0.5f + 0.02f * static_cast<float>(i), 1e-6f);
    SafeArrayDestroy(array);
}

TEST(LineArray, EmptyAndReversedRequestsGiveEmptyArrays)
{
    auto selection = automation::SelectionFace::create();
    // In the last pair, end - start wraps to 1 in 32 bits, so it catches a length computed without
    // widening.
    for (auto [start, end] : {std::pair<LONG, LONG>{7, 7}, {10, 3}, {INT32_MAX, INT32_MIN}}) {
        SAFEARRAY* array = nullptr;
        ASSERT_EQ(selection->GetLineArray(start, end, &array), S_OK) << start << " .. " << end;
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->rgsabound[0].cElements, 0u);
        SafeArrayDestroy(array);
    }
}

TEST(LineArray, RefusesNullAndOversizedRequests)
{
    auto selection = automation::SelectionFace::create();
    EXPECT_EQ(selection->GetLineArray(0, 10, nullptr), E_POINTER);
    // More values than one array may hold: refused, the output untouched.
    SAFEARRAY* array = nullptr;
    // The range spans 4294967295 samples, which as a signed 32-bit difference would be -1 and pass
    // for a reversed request.
    EXPECT_EQ(selection->GetLineArray(INT32_MIN, INT32_MAX, &array), E_OUTOFMEMORY);
    EXPECT_EQ(array, nullptr);
}

TEST(LineArray, LeavesWhatTheCallerHeldAlone)
{
    auto selection = automation::SelectionFace::create();
    SAFEARRAY* first = nullptr;
    ASSERT_EQ(selection->GetLineArray(0, 4, &first), S_OK);
    // The output pointer goes in already holding a live array, which the call must neither free
    // nor reuse.
    SAFEARRAY* held = first;
    ASSERT_EQ(selection->GetLineArray(0, 8, &held), S_OK);
    EXPECT_NE(held, first);
    EXPECT_EQ(first->rgsabound[0].cElements, 4u);  // still alive: the caller frees both
    SafeArrayDestroy(first);
    SafeArrayDestroy(held);
}

}  // namespace
}  // namespace nuv::test
