// Gain curve fill for one mixdown segment of 48 000 positions, per curve
// type, over a 10-point envelope; and the same through GetLineArray.
#include "audio/Envelope.h"
#include "automation/SelectionFace.h"

#include <nuv/ComInterfaces.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times the filling of one envelope's gains two ways: straight into a float buffer reused across
// iterations, and through a selection's GetLineArray, which hands back an array the caller must
// destroy. Both use the same envelope and count positions as items, so their rates compare
// directly.
constexpr LONG kPositions = 48000;

// Dividing by 9 puts the first point at 0 and the last exactly at 48 000; point 3 lands on 16 000
// with value 15. Values alternate between -12 and 15, so no stretch is flat.
nuv::audio::Envelope tenPointEnvelope(SHORT type)
{
    nuv::audio::Envelope e;
    e.assignRange(0.0f, static_cast<float>(kPositions));
    std::vector<nuv::audio::EnvelopePoint> points;
    for (int i = 0; i < 10; ++i)
        points.push_back({static_cast<float>(kPositions) * static_cast<float>(i) / 9.0f, (i % 2 ? 15.0f : -12.0f)});
    e.replacePoints(points);
    e.setType(type);
    return e;
}

void BM_FillGains(benchmark::State& state)
{
    const nuv::audio::Envelope e = tenPointEnvelope(static_cast<SHORT>(state.range(0)));
    std::vector<float> gains(kPositions);
    for (auto _ : state) {
        e.fillGains(0, gains);
        benchmark::DoNotOptimize(gains.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
}
// 0 straight, 1 smoothed, 2 filtered.
BENCHMARK(BM_FillGains)->ArgName("type")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_GetLineArray(benchmark::State& state)
{
    auto selection = nuv::automation::SelectionFace::create();
    selection->state().envelope = tenPointEnvelope(static_cast<SHORT>(state.range(0)));
    for (auto _ : state) {
        SAFEARRAY* array = nullptr;
        selection->GetLineArray(0, kPositions, &array);
        benchmark::DoNotOptimize(array);
        // Destroyed inside the timed loop, so the figure includes releasing each result.
        SafeArrayDestroy(array);
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_GetLineArray)->ArgName("type")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
