// Saving and loading very large projects: 100 000 and 1 000 000 clips (100
// lines; each clip with a text, an envelope of 10 points and 3 parameters,
// naming a source that does not exist).  A measuring program more than a
// benchmark: each step runs once and prints its time and its peak memory
// above what the process held before it (the high-water mark is reset
// through /proc/self/clear_refs).  Save writes the document as it walks it,
// so its peak stays near its chunk; GetXMLString builds the whole text and
// its UTF-16 copy; Load reads the file, parses it and builds the model.
//   bench_large_documents [--benchmark_filter=...]  (BM_Documents/100000, /1000000)
#include "AudioBenchFiles.h"
#include "BenchClip.h"

#include "model/Selection.h"
#include "platform/com/ComObject.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kLines = 100;

// VmRSS or VmHWM of this process, in bytes.
int64_t statusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size())) * 1024;
    return -1;
}

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Step {
    double seconds = 0;
    int64_t peakAbove = 0;  // the high-water mark above the memory before the step
    int64_t after = 0;      // the memory after it, above the memory before
};

template <class Work>
Step measure(Work&& work)
{
    const int64_t before = statusBytes("VmRSS:");
    resetPeak();
    const auto start = std::chrono::steady_clock::now();
    work();
    Step step;
    step.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    step.peakAbove = statusBytes("VmHWM:") - before;
    step.after = statusBytes("VmRSS:") - before;
    return step;
}

ComPtr<IATimeLines> newControl()
{
    ComPtr<IATimeLines> control;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
    return control;
}

void addClips(IATimeLines* control, int clips)
{
    control->put_MaxPos(2000000000);
    const int perLine = clips / kLines;
    for (int l = 0; l < kLines; ++l) {
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        line->put_Caption(nuv::Bstr("Track " + std::to_string(l)).get());
        for (int s = 0; s < perLine; ++s) {
            ComPtr<IASelection> clip;
            line->AddSelection(clip.put());
            fillBenchClip(clip.get(), l, s, s * 4800, 4000, u"/home/user/audio/take.wav");
        }
    }
}

double mib(int64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

void BM_Documents(benchmark::State& state)
{
    const int clips = static_cast<int>(state.range(0));
    nuv::bench::ScratchFolder folder;
    const std::string file = (folder.path() / "project.xml").string();
    for (auto _ : state) {
        ComPtr<IATimeLines> control = newControl();
        const Step build = measure([&] { addClips(control.get(), clips); });
        HRESULT saved = E_FAIL;
        const Step save = measure([&] { saved = control->Save(0, nuv::Bstr(file).get()); });
        const int64_t fileBytes = static_cast<int64_t>(std::filesystem::file_size(file));
        HRESULT got = E_FAIL;
        const Step get = measure([&] {
            BSTR text = nullptr;
            got = control->GetXMLString(0, &text);
            SysFreeString(text);
        });
        control = nullptr;
        ComPtr<IATimeLines> loaded = newControl();
        HRESULT read = E_FAIL;
        const Step load = measure([&] { read = loaded->Load(0, nuv::Bstr(file).get()); });
        LONG lines = 0;
        loaded->get_Count(&lines);

        std::printf("%d clips: model %.0f MiB built in %.2f s; file %.0f MiB\n", clips, mib(build.after),
                    build.seconds, mib(fileBytes));
        std::printf("  Save         %.2f s, peak %.1f MiB above the model (%.3fx the file), result 0x%X\n",
                    save.seconds, mib(save.peakAbove), double(save.peakAbove) / double(fileBytes),
                    static_cast<unsigned>(saved));
        std::printf("  GetXMLString %.2f s, peak %.0f MiB above the model (%.2fx the file), result 0x%X\n",
                    get.seconds, mib(get.peakAbove), double(get.peakAbove) / double(fileBytes),
                    static_cast<unsigned>(got));
        std::printf("  Load         %.2f s, peak %.0f MiB (%.2fx the file), %.0f MiB kept (the model), "
                    "%d lines, result 0x%X\n",
                    load.seconds, mib(load.peakAbove), double(load.peakAbove) / double(fileBytes), mib(load.after),
                    static_cast<int>(lines), static_cast<unsigned>(read));
        state.counters["save_s"] = save.seconds;
        state.counters["save_peak_per_file"] = double(save.peakAbove) / double(fileBytes);
        state.counters["load_s"] = load.seconds;
        state.counters["load_peak_MiB"] = mib(load.peakAbove);
    }
}
BENCHMARK(BM_Documents)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
