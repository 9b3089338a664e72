// Peaks of a 10-minute stereo 48 kHz working file read with our own reader,
// against memcpy of the same bytes.  The goal: the peaks at 0.5x memcpy's
// bandwidth or better.  BM_Ratio prints the ratios, medians of interleaved
// rounds, against three copies of the same byte count: in one call, in
// blocks of the size the reader reads (each block to its own place), and
// in such blocks into one buffer of a block (the reader's own pattern: the
// destination stays in the cache, the fastest of the three).
#include "AudioBenchFiles.h"
#include "InterleavedRatio.h"

#include "audio/PeakComputation.h"
#include "audio/PeakScan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace nuv;

constexpr int kSeconds = 600;
constexpr int kRate = 48000;
constexpr int64_t kDataBytes = int64_t{kSeconds} * kRate * 4;
// What the peak scan reads at a time: 65536 stereo frames.
constexpr std::size_t kBlockBytes = std::size_t{1} << 18;

void copyInBlocks(char* to, const char* from, std::size_t bytes, std::size_t toStride)
{
    for (std::size_t at = 0; at < bytes; at += kBlockBytes) {
        std::memcpy(to + (toStride ? at : 0), from + at, std::min(kBlockBytes, bytes - at));
        benchmark::ClobberMemory();
    }
}

struct Fixture {
    bench::ScratchFolder folder;
    std::filesystem::path working = folder.path() / "take0.tlt";
    bool ready = bench::writeToneFile(working, kSeconds, kRate, 1) && settle(working);

    // The file on disk before anything is timed: its write-back would
    // otherwise run during the first rounds.
    static bool settle(const std::filesystem::path& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        return synced;
    }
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
        // Compute, never read back, and into new files (truncating a file
        // whose pages are still being written back waits for the disk).
        std::filesystem::remove(peakFile(0));
        std::filesystem::remove(peakFile(1));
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

void BM_MemcpyInBlocks(benchmark::State& state)
{
    std::vector<char> from(kDataBytes, 1), to(kDataBytes, 0);
    for (auto _ : state)
        copyInBlocks(to.data(), from.data(), from.size(), kBlockBytes);
    state.SetBytesProcessed(state.iterations() * kDataBytes);
}
BENCHMARK(BM_MemcpyInBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyInBlocksToOneBlock(benchmark::State& state)
{
    std::vector<char> from(kDataBytes, 1), to(kBlockBytes, 0);
    for (auto _ : state)
        copyInBlocks(to.data(), from.data(), from.size(), 0);
    state.SetBytesProcessed(state.iterations() * kDataBytes);
}
BENCHMARK(BM_MemcpyInBlocksToOneBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// The reader alone: the copy out of the page cache.
void BM_ReadInPlace(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        audio::WavReader reader;
        reader.open(f.working);
        for (auto block = reader.readInPlace(1 << 16); !block.empty(); block = reader.readInPlace(1 << 16))
            benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * kDataBytes);
}
BENCHMARK(BM_ReadInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_Ratio(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto peakFile = [&](int c) { return f.folder.path() / ("ratio" + std::to_string(c) + ".tlt"); };
    std::vector<char> from(kDataBytes, 1), to(kDataBytes, 0);
    constexpr int kRounds = 31;
    std::vector<double> peakSeconds, whole, blocks, oneBlock;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Computed every round into new files, as in BM_PeaksFromWorkingFile;
            // removing the last round's files is not part of the timing.
            std::filesystem::remove(peakFile(0));
            std::filesystem::remove(peakFile(1));
            const double peaks = bench::secondsOf([&] {
                audio::WavReader reader;
                reader.open(f.working);
                audio::WavFrameStream stream(reader);
                benchmark::DoNotOptimize(audio::computePeaks(stream, peakFile, {}));
            });
            peakSeconds.push_back(peaks);
            // Bandwidth of the peaks over memcpy's: memcpy's time over theirs.
            whole.push_back(bench::secondsOf([&] {
                                std::memcpy(to.data(), from.data(), from.size());
                                benchmark::ClobberMemory();
                            }) / peaks);
            blocks.push_back(bench::secondsOf([&] { copyInBlocks(to.data(), from.data(), from.size(), kBlockBytes); }) /
                             peaks);
            oneBlock.push_back(bench::secondsOf([&] { copyInBlocks(to.data(), from.data(), from.size(), 0); }) / peaks);
        }
    }
    state.counters["peaks_ms"] = median(peakSeconds) * 1e3;
    state.counters["peaks/memcpy"] = median(whole);
    state.counters["peaks/memcpy_blocks"] = median(blocks);
    state.counters["peaks/memcpy_one_block"] = median(oneBlock);
    std::printf("peaks from the working file / memcpy of its bytes, bandwidth (goal >= 0.5), median of %d rounds:\n"
                "  memcpy in one call %.2f, in 256 KiB blocks %.2f, in 256 KiB blocks into one block %.2f\n",
                kRounds, median(whole), median(blocks), median(oneBlock));
}
BENCHMARK(BM_Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
