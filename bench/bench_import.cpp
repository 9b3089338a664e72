// Import with conversion (probe, decode, working WAV, resample, peak files)
// of a 10-minute stereo 44.1 kHz FLAC and MP3, against FFmpeg's own
// conversion of the same file to 48 kHz 16-bit WAV with the same resampler
// (soxr), measured in the same run.  FFmpeg's time leaves out its start (the
// same command on a 0.1 s file), so both sides count the same work.
// Counters: ours_s, ffmpeg_s and ratio (ours / ffmpeg; the goal is at most 1.05).  A 60-minute import reports how
// much its resident memory grew beyond the peak buffer.  Ten thousand short
// clips import, draw and mix under a limit of 1 024 open descriptors.
#include "AudioBenchFiles.h"

#include "audio/ImportPool.h"
#include "automation/TimeLines.h"
#include "model/Selection.h"
#include "support/HeadlessSite.h"

#include <nuv/NuvAudioTimeLines.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Removed at exit with the sources made in it (the 60-minute one is over
// half a gigabyte).
const fs::path& benchDir()
{
    static const nuv::bench::ScratchFolder folder;
    return folder.path();
}

bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Two sines and a little noise, so the encoders have something to code.
fs::path source(const std::string& name, int seconds, const std::string& codec)
{
    const fs::path path = benchDir() / name;
    if (!fs::exists(path)) {
        const std::string generator = "aevalsrc=exprs='0.4*sin(2*PI*440*t)+0.05*(random(0)-0.5)|0.4*sin(2*PI*523*t)+0.05*(random(1)-0.5)'"
                                      ":s=44100:d=" + std::to_string(seconds);
        shell("ffmpeg -y -f lavfi -i \"" + generator + "\" " + codec + " " + path.string());
    }
    return path;
}

double ffmpegRunSeconds(const fs::path& input);

// FFmpeg's start (process, libraries, probing), which an import inside the
// control does not pay: the same command on a 0.1 s file of the same format.
double ffmpegStartSeconds(const fs::path& input)
{
    const fs::path tiny = benchDir() / ("tenth_of_a_second" + input.extension().string());
    if (!fs::exists(tiny))
        shell("ffmpeg -y -i " + input.string() + " -t 0.1 " + tiny.string());
    return ffmpegRunSeconds(tiny);
}

// The conversion's own time: the run less its start.
double ffmpegSeconds(const fs::path& input) { return ffmpegRunSeconds(input) - ffmpegStartSeconds(input); }

double ffmpegRunSeconds(const fs::path& input)
{
    const fs::path out = benchDir() / "ffmpeg_out.wav";
    const auto start = Clock::now();
    shell("ffmpeg -y -threads 1 -i " + input.string() + " -af aresample=resampler=soxr -ar 48000 -ac 2 -c:a pcm_s16le " +
          out.string());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    fs::remove(out);
    return seconds;
}

// One import of input into a fresh working folder, start to finish;
// `poll`, when given, is called each time the UI thread looks in.
double importSeconds(const fs::path& input, const std::function<void(const nuv::model::Selection&)>& poll = {})
{
    const fs::path working = benchDir() / "working";
    fs::remove_all(working);
    fs::create_directory(working);
    nuv::HeadlessSite site;
    ComPtr<IATimeLines> control;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
    control.as<INuvInPlaceControl>()->SetSite(&site);
    control->put_WorkingDir(nuv::Bstr(working.string()).get());
    control->put_FullZoom(1);  // import by converting into a working copy
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> selection;
    control->Add(line.put());
    line->AddSelection(selection.put());
    auto* impl = nuv::com::implementationOf<nuv::model::Selection>(selection.get());

    const auto start = Clock::now();
    selection->PutFileName(nuv::Bstr(input.string()).get(), -1, -1);
    while (impl->importRunning()) {
        if (poll)
            poll(*impl);
        site.pumpPostedWork();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    site.pumpPostedWork();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    control.as<INuvInPlaceControl>()->SetSite(nullptr);
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void compareWithFfmpeg(benchmark::State& state, const fs::path& input)
{
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        // Alternate, so both see the same machine state.
        theirs.push_back(ffmpegSeconds(input));
        ours.push_back(importSeconds(input));
        state.SetIterationTime(ours.back());
    }
    state.counters["ours_s"] = median(ours);
    state.counters["ffmpeg_s"] = median(theirs);
    state.counters["ratio"] = median(ours) / median(theirs);
}

void BM_ImportFlac10Min(benchmark::State& state)
{
    compareWithFfmpeg(state, source("ten_minutes.flac", 600, "-c:a flac"));
}

void BM_ImportMp310Min(benchmark::State& state)
{
    compareWithFfmpeg(state, source("ten_minutes.mp3", 600, "-c:a libmp3lame -b:a 192k"));
}

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field) {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// Kilobytes of /proc/self/status in megabytes of 10^6 bytes, the unit the
// peak buffer is given in.
double megabytes(long kb) { return kb * 1024.0 / 1e6; }

// Bytes malloc holds in use (uordblks, mapped chunks included) and has taken
// from the system (arena, mapped chunks included), over all arenas.
double heapInUseMb() { const struct mallinfo2 heap = mallinfo2(); return double(heap.uordblks + heap.hblkhd) / 1e6; }
double heapHeldMb() { const struct mallinfo2 heap = mallinfo2(); return double(heap.arena + heap.hblkhd) / 1e6; }

// The high-water mark of the resident memory over the whole import, and the
// largest resident size seen while converting and from then on (opening,
// peaks), sampled whenever the UI thread looks in (every 200 us or so).
// While converting, the growth is split into anonymous memory (what the
// import allocates) and file pages (library code and data touched for the
// first time, shared and clean), with what malloc reports beside it.
void BM_ImportMemory60Min(benchmark::State& state)
{
    const fs::path input = source("sixty_minutes.flac", 3600, "-c:a flac");
    // One hour of stereo at 48 kHz: 3 600 000 peak frames x 2 channels x (min, max) x 2 bytes.
    const double peakBufferMb = 3600000.0 * 2 * 2 * 2 / 1e6;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
        const long before = statusKb("VmHWM:");
        const long anonBefore = statusKb("RssAnon:"), fileBefore = statusKb("RssFile:");
        const double inUseBefore = heapInUseMb(), heldBefore = heapHeldMb();
        long converting = before, peaks = before, anon = anonBefore, file = fileBefore;
        double inUse = inUseBefore, held = heldBefore;
        bool peaksStarted = false;  // or the conversion is done
        state.SetIterationTime(importSeconds(input, [&](const nuv::model::Selection& selection) {
            const long resident = statusKb("VmRSS:");
            peaksStarted = peaksStarted || selection.state().convertPercent.load() >= 100 ||
                           selection.state().peakPercent.load() >= 0;
            long& phase = peaksStarted ? peaks : converting;
            phase = std::max(phase, resident);
            if (!peaksStarted) {
                anon = std::max(anon, statusKb("RssAnon:"));
                file = std::max(file, statusKb("RssFile:"));
                inUse = std::max(inUse, heapInUseMb());
                held = std::max(held, heapHeldMb());
            }
        }));
        const double grown = megabytes(statusKb("VmHWM:") - before);
        state.counters["rss_growth_mb"] = grown;
        state.counters["peak_buffer_mb"] = peakBufferMb;
        state.counters["beyond_peaks_mb"] = grown - peakBufferMb;
        state.counters["converting_mb"] = megabytes(converting - before);
        state.counters["converting_anon_mb"] = megabytes(anon - anonBefore);
        state.counters["converting_file_mb"] = megabytes(file - fileBefore);
        state.counters["converting_heap_in_use_mb"] = inUse - inUseBefore;
        state.counters["converting_heap_held_mb"] = held - heldBefore;
        state.counters["peaks_beyond_buffer_mb"] = megabytes(peaks - before) - peakBufferMb;
    }
}

int openDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Ten thousand one-second clips (100 lines of 100) under the usual limit of
// 1 024 open descriptors: the time to import them all, to draw a frame of
// them and to mix the whole arrangement, the most import threads at once and
// the descriptors open once the clips are idle.  Counters import_s, frame_s,
// mix_s, threads_most, idle_fds, failed (clips that did not open).
void BM_TenThousandClips(benchmark::State& state)
{
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    const rlimit limit{std::min<rlim_t>(1024, saved.rlim_max), saved.rlim_max};
    setrlimit(RLIMIT_NOFILE, &limit);
    const fs::path clip = benchDir() / "one_second.wav";
    nuv::bench::writeToneFile(clip, 1, 48000, 3);
    for (auto _ : state) {
        const fs::path working = benchDir() / "working_many";
        fs::remove_all(working);
        fs::create_directory(working);
        nuv::HeadlessSite site;
        ComPtr<IATimeLines> control;
        CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
        control.as<INuvInPlaceControl>()->SetSite(&site);
        control->put_WorkingDir(nuv::Bstr(working.string()).get());
        control->put_MaxPos(100 * 48000);
        std::vector<ComPtr<IASelection>> clips;
        const auto start = Clock::now();
        for (int l = 0; l < 100; ++l) {
            ComPtr<IATimeLine> line;
            control->Add(line.put());
            for (int i = 0; i < 100; ++i) {
                ComPtr<IASelection> selection;
                line->AddSelection(selection.put());
                selection->SetPos(i * 48000, (i + 1) * 48000);
                selection->PutFileName(nuv::Bstr(clip.string()).get(), -1, -1);
                clips.push_back(selection);
            }
        }
        int threadsMost = 0;
        for (const auto& selection : clips) {
            auto* impl = nuv::com::implementationOf<nuv::model::Selection>(selection.get());
            while (impl->importRunning()) {
                site.pumpPostedWork();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        site.pumpPostedWork();
        const double importS = std::chrono::duration<double>(Clock::now() - start).count();
        threadsMost = nuv::audio::ImportPool::shared().mostRunning();
        int failed = 0;
        for (const auto& selection : clips) {
            LONG samples = 0;
            selection->get_Samples(&samples);
            failed += samples != 48000;
        }
        const int idle = openDescriptors();
        const auto frameStart = Clock::now();
        control->SetViewRange(0, 100 * 48000);
        nuv::com::implementationOf<nuv::automation::TimeLines>(control.get())->refresh();
        site.pumpPostedWork();
        const double frameS = std::chrono::duration<double>(Clock::now() - frameStart).count();
        const auto mixStart = Clock::now();
        control->BeginReading(2);
        for (;;) {
            SAFEARRAY* array = nullptr;
            control->ReadAudio(48000, &array);
            if (!array)
                break;
            SafeArrayDestroy(array);
        }
        control->EndReading();
        const double mixS = std::chrono::duration<double>(Clock::now() - mixStart).count();
        state.SetIterationTime(importS);
        state.counters["import_s"] = importS;
        state.counters["frame_s"] = frameS;
        state.counters["mix_s"] = mixS;
        state.counters["threads_most"] = threadsMost;
        state.counters["idle_fds"] = idle;
        state.counters["failed"] = failed;
        control.as<INuvInPlaceControl>()->SetSite(nullptr);
    }
    setrlimit(RLIMIT_NOFILE, &saved);
}

}  // namespace

BENCHMARK(BM_TenThousandClips)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFlac10Min)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMp310Min)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportMemory60Min)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
