// The wave image of a stereo clip zoomed out to 1 920 columns: a 3-hour
// source (10.8 M peak frames) against a 3-minute one.  With the pyramid the
// long source reads a few pairs per column; the goal is at most 1.2x the
// short one's build.  BM_Ratio also prints the build of the long source
// walking every peak frame (no pyramid) and the pyramid's memory against the
// peak buffer.
#include "InterleavedRatio.h"

#include "audio/PeakData.h"
#include "render/WaveImages.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

using namespace nuv;

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 80;

std::unique_ptr<audio::PeakData> makePeaks(int64_t seconds, bool withPyramid)
{
    auto peaks = std::make_unique<audio::PeakData>(kChannels, seconds * kRate, kRate);
    std::mt19937 random(7);
    auto buffer = peaks->buffer();
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        const int16_t amplitude = static_cast<int16_t>(random() % 30000);
        buffer[i] = static_cast<int16_t>(-amplitude);
        buffer[i + 1] = amplitude;
    }
    peaks->setComputed(static_cast<int64_t>(peaks->totalValues()));
    if (withPyramid)
        peaks->buildPyramid();
    return peaks;
}

struct Fixture {
    std::unique_ptr<audio::PeakData> minutes = makePeaks(3 * 60, true);
    std::unique_ptr<audio::PeakData> hours = makePeaks(3 * 3600, true);
    std::unique_ptr<audio::PeakData> hoursWalked = makePeaks(3 * 3600, false);
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// One build of the whole clip's image (WaveDirty set, so it is drawn anew).
void buildWhole(render::WaveImage& image, const audio::PeakData& peaks)
{
    render::WaveImageBuild request;
    request.width = kWidth;
    request.first = 0;
    request.last = peaks.sourceLength() - 1;
    request.height = kHeight;
    request.waveDirty = true;
    request.channels = kChannels;
    request.peaks = &peaks;
    benchmark::DoNotOptimize(image.build(request));
}

void BM_WaveImage3Minutes(benchmark::State& state)
{
    render::WaveImage image;
    for (auto _ : state)
        buildWhole(image, *fixture().minutes);
}
BENCHMARK(BM_WaveImage3Minutes)->Unit(benchmark::kMicrosecond);

void BM_WaveImage3Hours(benchmark::State& state)
{
    render::WaveImage image;
    for (auto _ : state)
        buildWhole(image, *fixture().hours);
}
BENCHMARK(BM_WaveImage3Hours)->Unit(benchmark::kMicrosecond);

void BM_WaveImage3HoursEveryPeak(benchmark::State& state)
{
    render::WaveImage image;
    for (auto _ : state)
        buildWhole(image, *fixture().hoursWalked);
}
BENCHMARK(BM_WaveImage3HoursEveryPeak)->Unit(benchmark::kMillisecond);

void BM_Ratio(benchmark::State& state)
{
    Fixture& f = fixture();
    render::WaveImage image;
    double pyramid = 0, walked = 0;
    for (auto _ : state) {
        pyramid = bench::medianTimeRatio(
            101, [&] { buildWhole(image, *f.hours); }, [&] { buildWhole(image, *f.minutes); });
        walked = bench::medianTimeRatio(
            11, [&] { buildWhole(image, *f.hoursWalked); }, [&] { buildWhole(image, *f.minutes); });
    }
    const double bufferBytes = static_cast<double>(f.hours->totalValues() * sizeof(int16_t));
    const double pyramidBytes = static_cast<double>(f.hours->pyramid()->memoryBytes());
    state.counters["3h/3min"] = pyramid;
    state.counters["3h_every_peak/3min"] = walked;
    state.counters["pyramid/peaks"] = pyramidBytes / bufferBytes;
    std::printf("wave image over %d columns: 3 h / 3 min = %.2f (goal <= 1.2); without the pyramid %.1f\n", kWidth,
                pyramid, walked);
    std::printf("pyramid of the 3 h peaks: %.1f MiB for %.1f MiB of peaks = %.3fx (%d levels)\n",
                pyramidBytes / (1 << 20), bufferBytes / (1 << 20), pyramidBytes / bufferBytes,
                f.hours->pyramid()->levelCount());
}
BENCHMARK(BM_Ratio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
