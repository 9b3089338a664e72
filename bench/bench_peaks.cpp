// Peaks of a 10-minute stereo 48 kHz working file read with our own reader,
// against memcpy of the same bytes.  The goal: the peaks at 0.5x memcpy's
// bandwidth or better.  BM_Ratio prints the ratio, the median of
// interleaved rounds.
#include "AudioBenchFiles.h"
#include "InterleavedRatio.h"

#include "audio/PeakComputation.h"
#include "audio/PeakScan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using namespace nuv;

constexpr int kSeconds = 600;
constexpr int kRate = 48000;
constexpr int64_t kDataBytes = int64_t{kSeconds} * kRate * 4;

struct Fixture {
    bench::ScratchFolder folder;
    std::filesystem::path working = folder.path() / "take0.tlt";
    bool ready = bench::writeToneFile(working, kSeconds, kRate, 1);
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_PeaksFromWorkingFile(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("cannot write the working file");
        return;
    }
    const auto peakFile = [&](int c) { return f.folder.path() / ("take0" + std::to_string(c) + ".tlt"); };
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(peakFile(0));  // compute, never read back
        state.ResumeTiming();
        audio::WavReader reader;
        reader.open(f.working);
        audio::WavFrameStream stream(reader);
        auto peaks = audio::computePeaks(stream, peakFile, {});
        benchmark::DoNotOptimize(peaks);
    }
    state.SetBytesProcessed(state.iterations() * kDataBytes);
}
BENCHMARK(BM_PeaksFromWorkingFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpySameBytes(benchmark::State& state)
{
    std::vector<char> from(kDataBytes, 1), to(kDataBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kDataBytes);
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The min/max kernel alone over samples in memory, in runs of one peak frame.
void BM_MinMaxKernel(benchmark::State& state)
{
    constexpr std::size_t kFrames = 1 << 20;
    std::vector<int16_t> samples(2 * kFrames);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i * 7919);
    std::vector<int16_t> pairs(4 * (kFrames / 48), 0);
    std::vector<audio::PeakRun> runs;
    for (std::size_t r = 0; r < kFrames / 48; ++r)
        runs.push_back({48, &pairs[4 * r]});
    for (auto _ : state) {
        audio::scanMinMax(samples.data(), 2, runs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(samples.size() * 2));
}
BENCHMARK(BM_MinMaxKernel);

}  // namespace

namespace {
void BM_ReadOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<int16_t> block(2 * (1 << 16));
    for (auto _ : state) {
        audio::WavReader reader;
        reader.open(f.working);
        while (reader.read(block) > 0)
            benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * kDataBytes);
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
}

namespace {
void peaksOnce(Fixture& f)
{
    const auto peakFile = [&](int c) { return f.folder.path() / ("ratio" + std::to_string(c) + ".tlt"); };
    std::filesystem::remove(peakFile(0));
    audio::WavReader reader;
    reader.open(f.working);
    audio::WavFrameStream stream(reader);
    benchmark::DoNotOptimize(audio::computePeaks(stream, peakFile, {}));
}

void BM_Ratio(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<char> from(kDataBytes, 1), to(kDataBytes, 0);
    double ratio = 0;
    for (auto _ : state) {
        // Bandwidth of the peaks over memcpy's: memcpy's time over theirs.
        ratio = bench::medianTimeRatio(
            15,
            [&] {
                std::memcpy(to.data(), from.data(), from.size());
                benchmark::ClobberMemory();
            },
            [&] { peaksOnce(f); });
    }
    state.counters["peaks/memcpy"] = ratio;
    std::printf("peaks from the working file / memcpy of its bytes, bandwidth: %.2f (goal >= 0.5)\n", ratio);
}
BENCHMARK(BM_Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace
