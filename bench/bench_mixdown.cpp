// The mixdown of 8 lines, each one 10-minute stereo 48 kHz clip with an
// envelope, read with ReadAudio in 4096-frame reads and written to a WAVE
// file, against `sox -m` of the same 8 files (run here, in the same run);
// the goal is 0.3x sox's time or less.  And the mixing kernel (gains
// applied, lines summed, stored as 16-bit) against memcpy of its input
// bytes; the goal is 0.4x memcpy's bandwidth or better.  BM_Ratios prints
// the ratios, medians of interleaved rounds.
#include "AudioBenchFiles.h"
#include "InterleavedRatio.h"

#include "audio/MixKernels.h"
#include "automation/TimeLines.h"
#include "model/Selection.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace nuv;

// Measures the mixdown from end to end and its inner kernel alone. For the first, a shared fixture
// writes one tone file per line, an arrangement names those files, and mixToWav pulls mixed blocks
// from the control into a WAVE file while sox mixes the same inputs. For the second, KernelInput
// holds samples and gains in memory, and mixAll runs them through the kernel, with memcpy of the
// same byte count as the yardstick. BM_Ratios repeats both comparisons in alternating rounds.
constexpr int kLines = 8;
constexpr int kSeconds = 600;
constexpr int kRate = 48000;
// 600 x 48 000 = 28 800 000 frames, which fits a 32-bit LONG.
constexpr LONG kFrames = kSeconds * kRate;
constexpr LONG kReadFrames = 4096;

struct Fixture {
    bench::ScratchFolder folder;
    std::vector<std::filesystem::path> files;
    bool ready = true;

    Fixture()
    {
        for (int i = 0; i < kLines; ++i) {
            files.push_back(folder.path() / ("line" + std::to_string(i) + ".wav"));
            ready = ready && bench::writeToneFile(files.back(), kSeconds, kRate, i);
        }
    }
};

Fixture& fixture()
{
    // Built on the first call, so a run filtered to the kernel benchmarks writes no files;
    // destroyed at exit, which removes the folder.
    static Fixture f;
    return f;
}

ComPtr<IATimeLines> buildArrangement(const Fixture& f)
{
    ComPtr<IATimeLines> control;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
    control->put_MaxPos(kFrames);
    for (int i = 0; i < kLines; ++i) {
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        ComPtr<IASelection> clip;
        line->AddSelection(clip.put());
        clip->SetPos(0, kFrames);
        // The source name, kind and length go straight into the state, without PutFileName, so the
        // length has to be given here by hand.
        auto& s = com::implementationOf<model::Selection>(clip.get())->state();
        s.fileName = Utf16FromUtf8(f.files[i].string());
        s.contentKind = model::ContentKind::audio;
        s.samples = kFrames;
        // A smoothed envelope: fade in, a dip, fade out.
        s.envelope.assignRange(0, kFrames);
        s.envelope.replacePoints(std::vector<audio::EnvelopePoint>{
            {0, -20}, {kFrames * 0.1f, 10}, {kFrames * 0.5f, -5}, {kFrames * 0.9f, 10}, {float(kFrames), -20}});
    }
    return control;
}

void mixToWav(IATimeLines* control, const std::filesystem::path& out)
{
    audio::WavWriter writer;
    writer.create(out, {kRate, 2});
    control->BeginReading(2);
    // Reading ends at the first result other than S_OK or at a null array.
    for (;;) {
        SAFEARRAY* block = nullptr;
        if (control->ReadAudio(kReadFrames, &block) != S_OK || !block)
            break;
        void* data = nullptr;
        SafeArrayAccessData(block, &data);
        // cElements is passed as a count of 16-bit samples, not frames: 4096 stereo frames make
        // 8192.
        writer.write({static_cast<const int16_t*>(data), block->rgsabound[0].cElements});
        // Access has to end before the destroy, since a locked SAFEARRAY cannot be destroyed.
        SafeArrayUnaccessData(block);
        SafeArrayDestroy(block);
    }
    control->EndReading();
    writer.close();
}

// The single quotes keep a folder path with spaces as one shell argument.
std::string soxCommand(const Fixture& f)
{
    std::string command = "sox -m";
    for (const auto& file : f.files)
        command += " '" + file.string() + "'";
    return command + " '" + (f.folder.path() / "sox.wav").string() + "'";
}

void BM_MixdownToWav(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready) {
        state.SkipWithError("cannot write the clips");
        return;
    }
    // Built before the loop, so only reading, mixing and writing are timed.
    ComPtr<IATimeLines> control = buildArrangement(f);
    for (auto _ : state)
        mixToWav(control.get(), f.folder.path() / "mix.wav");
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_MixdownToWav)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SoxMix(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.ready || std::system("command -v sox >/dev/null 2>&1") != 0) {
        state.SkipWithError("sox or the clips are missing");
        return;
    }
    const std::string command = soxCommand(f);
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sox failed");
    }
}
// Wall-clock time is needed here: sox works in a child process, whose CPU time is not charged to
// this one.
BENCHMARK(BM_SoxMix)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The 8-line mix in memory, chunk by chunk as ReadAudio mixes it: each
// line's samples scaled by its gains, then added into the output with the
// line weight.  Argument: frames per line.  4096 keeps everything in the
// caches; 1 << 20 streams 64 MiB of input from memory, as the mixdown's
// input (read from files) always is.
struct KernelInput {
    std::vector<std::vector<int16_t>> samples;
    std::vector<std::vector<float>> gains;
    int64_t bytes = 0;
    explicit KernelInput(std::size_t frames)
    {
        for (int l = 0; l < kLines; ++l) {
            samples.emplace_back(2 * frames);
            gains.emplace_back(frames);
            // Computed from the index alone, so every run mixes the same samples.
            for (std::size_t i = 0; i < 2 * frames; ++i)
                samples[l][i] = static_cast<int16_t>((i * 2654435761u + l) >> 16);
            // Gains climb from -1.00 to 0.99 in steps of 0.01 and repeat every 200 frames; frame
            // 150 gets 0.5.
            for (std::size_t i = 0; i < frames; ++i)
                gains[l][i] = static_cast<float>(i % 200) / 100.0f - 1.0f;
            // Each frame costs 8 bytes per line, two samples and one float, so 64 over the eight
            // lines: 4096 frames make 256 KiB.
            bytes += static_cast<int64_t>(samples[l].size() * 2 + gains[l].size() * 4);
        }
    }
};

// The frame count must be a multiple of kReadFrames, because each subspan takes a full chunk and
// may not run past the end; 1 << 20 gives 256 chunks. The output must hold 2 * kReadFrames
// samples.
void mixAll(const KernelInput& in, std::vector<int16_t>& out)
{
    const std::size_t frames = in.gains[0].size();
    for (std::size_t chunk = 0; chunk < frames; chunk += kReadFrames) {
        // The kernel adds into the output, so without this clearing each chunk would pile onto the
        // one before.
        std::fill(out.begin(), out.end(), int16_t{0});
        for (int l = 0; l < kLines; ++l) {
            const auto samples = std::span(in.samples[l]).subspan(2 * chunk, 2 * kReadFrames);
            const auto gains = std::span(in.gains[l]).subspan(chunk, kReadFrames);
            audio::mixScaledInto(out, samples, gains, 2, 1.0 / kLines);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_MixKernel(benchmark::State& state)
{
    KernelInput in(static_cast<std::size_t>(state.range(0)));
    std::vector<int16_t> out(2 * kReadFrames);
    for (auto _ : state)
        mixAll(in, out);
    // Counts the input bytes read, not the output written, to match what the memcpy benchmark
    // counts.
    state.SetBytesProcessed(state.iterations() * in.bytes);
}
BENCHMARK(BM_MixKernel)->Arg(kReadFrames)->Arg(1 << 20);

void BM_MemcpyKernelInput(benchmark::State& state)
{
    // The temporary input is built only to learn its size and is freed before the buffers are
    // allocated.
    const int64_t bytes = KernelInput(static_cast<std::size_t>(state.range(0))).bytes;
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_MemcpyKernelInput)->Arg(kReadFrames)->Arg(1 << 20);

void BM_Ratios(benchmark::State& state)
{
    Fixture& f = fixture();
    const bool haveSox = f.ready && std::system("command -v sox >/dev/null 2>&1") == 0;
    ComPtr<IATimeLines> control = buildArrangement(f);
    // Stays 0 when sox or the clips are missing; the counter then shows 0 and the printed line is
    // left out.
    double mixOverSox = 0;
    double kernel[2] = {0, 0};
    for (auto _ : state) {
        if (haveSox) {
            const std::string command = soxCommand(f);
            // Mixdown time over sox time, so lower is better: 3 s against 12 s gives 0.25. Of
            // three rounds the middle ratio is kept.
            mixOverSox = bench::medianTimeRatio(
                3, [&] { mixToWav(control.get(), f.folder.path() / "mix.wav"); },
                [&] { benchmark::DoNotOptimize(std::system(command.c_str())); });
        }
        const std::size_t sizes[2] = {static_cast<std::size_t>(kReadFrames), std::size_t{1} << 20};
        for (int i = 0; i < 2; ++i) {
            const KernelInput in(sizes[i]);
            std::vector<int16_t> out(2 * kReadFrames);
            std::vector<char> from(in.bytes, 1), to(in.bytes);
            // Repeats make the small case long enough to time: 2000 x 256 KiB is 500 MiB per side
            // of a round, 4 x 64 MiB is 256 MiB.
            const int repeats = i == 0 ? 2000 : 4;
            // Bandwidth of the kernel over memcpy's: memcpy's time over its.
            kernel[i] = bench::medianTimeRatio(
                15,
                [&] {
                    // memcpy is the numerator, so higher is better for the kernel: 40 ms against
                    // 80 ms gives 0.5.
                    for (int r = 0; r < repeats; ++r) {
                        std::memcpy(to.data(), from.data(), from.size());
                        benchmark::ClobberMemory();
                    }
                },
                [&] {
                    for (int r = 0; r < repeats; ++r)
                        mixAll(in, out);
                });
        }
    }
    state.counters["mix/sox"] = mixOverSox;
    state.counters["kernel/memcpy cached"] = kernel[0];
    state.counters["kernel/memcpy streamed"] = kernel[1];
    if (haveSox)
        std::printf("8-line mixdown to a WAVE file / sox -m of the same files, time: %.2f (goal <= 0.3)\n",
                    mixOverSox);
    std::printf("mixing kernel / memcpy of its input, bandwidth: %.2f in cache, %.2f streamed from memory "
                "(goal >= 0.4)\n",
                kernel[0], kernel[1]);
}
// One iteration is enough, as the rounds inside already repeat the work.
BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
