// The control document of 100 lines x 100 selections (each with an envelope
// of 10 points and 3 parameters): PutXMLString against pugixml parsing the
// same text alone, and GetXMLString against pugixml serialising the same
// document into memory alone.  BM_Ratios prints both ratios, each the median
// over rounds that alternate the two in this process (reading goal: <= 2.5).
// The document is read twice: with every selection naming a file that does
// not exist, and with every selection naming one of 10 short real files
// (WAVE written by our writer, FLAC and MP3 made with ffmpeg), whose probe reads
// their headers (goal: <= 4).  The imports the real files start are stopped
// between rounds, outside the timing.
//
// Freed memory stays in the heap (see keepHeap): otherwise glibc hands the
// tens of megabytes of a parsed document back to the kernel after every
// iteration, and each benchmark measures page faults, whose cost depends on
// the machine and on what ran before, rather than its own work.
#include "AudioBenchFiles.h"
#include "BenchClip.h"

#include "automation/TimeLines.h"
#include "platform/com/Utf.h"
#include "persistence/DocumentReader.h"
#include "model/Line.h"
#include "model/Selection.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one control document and times the control's reading and writing of it beside pugixml
// doing the same work on the same text. The benchmarks share a single lazily built source, which
// they only read; documents are loaded into separate target controls, so the text stays the same
// throughout. Ahead of the individual timings, BM_Ratios interleaves both sides and reduces the
// paired ratios to medians.
[[maybe_unused]] const bool keepHeap = [] {
    // Free memory at the top of the heap is given back only once it exceeds 1 GiB. This runs
    // during static initialisation, before a benchmark allocates its documents.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return true;
}();

constexpr int kLines = 100;
constexpr int kSelectionsPerLine = 100;

// The source file of selection s of line l.
using SourceNamer = std::u16string (*)(int line, int selection);

std::u16string missingSource(int, int) { return u"/home/user/audio/take.wav"; }

// Ten short files beside each other: 4 WAVE, 3 FLAC, 3 MP3.
struct RealSources {
    nuv::bench::ScratchFolder folder;
    std::vector<std::u16string> names;
    RealSources()
    {
        for (int i = 0; i < 10; ++i) {
            const std::filesystem::path wav = folder.path() / ("tone" + std::to_string(i) + ".wav");
            nuv::bench::writeToneFile(wav, 2, 44100, i);
            std::filesystem::path file = wav;
            if (i >= 4) {
                file.replace_extension(i < 7 ? ".flac" : ".mp3");
                const std::string command =
                    "ffmpeg -nostdin -loglevel error -y -i '" + wav.string() + "' '" + file.string() + "'";
                if (std::system(command.c_str()) != 0)
                    std::fprintf(stderr, "bench_xml: ffmpeg could not write %s\n", file.c_str());
            }
            names.push_back(nuv::com::utf16FromUtf8(file.string()));
        }
    }
};

RealSources& realSources()
{
    static RealSources instance;
    return instance;
}

std::u16string realSource(int line, int selection) { return realSources().names[(line + selection) % 10]; }

ComPtr<IATimeLines> buildTimeline(SourceNamer source)
{
    ComPtr<IATimeLines> control;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
    control->put_MaxPos(200000000);
    for (int l = 0; l < kLines; ++l) {
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        line->put_Caption(nuv::Bstr("Track " + std::to_string(l)).get());
        for (int s = 0; s < kSelectionsPerLine; ++s) {
            ComPtr<IASelection> clip;
            line->AddSelection(clip.put());
            fillBenchClip(clip.get(), l, s, s * 48000, 40000, source(l, s));
        }
    }
    return control;
}

struct Timeline {
    ComPtr<IATimeLines> control;
    nuv::Bstr text;
    std::string utf8;
    explicit Timeline(SourceNamer source = missingSource) : control(buildTimeline(source))
    {
        control->GetXMLString(0, text.put());
        utf8 = text.utf8();
    }
};

// Built at the first call and kept until exit. Callers fetch it before their timing loop, so the
// construction is never counted.
Timeline& timeline()
{
    static Timeline instance;
    return instance;
}

Timeline& timelineWithFiles()
{
    static Timeline instance(realSource);
    return instance;
}

// Stops the imports a read started (the lines go, and their imports with them).
void dropLines(IATimeLines* control)
{
    LONG count = 0;
    control->get_Count(&count);
    while (count > 0) {
        control->Delete(count - 1);
        --count;
    }
}

// One target takes the document repeatedly, so after the first pass each call meets a control that
// has already been loaded.
void BM_PutXMLString(benchmark::State& state)
{
    Timeline& t = timeline();
    ComPtr<IATimeLines> target;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, target.putVoid());
    for (auto _ : state) {
        if (target->PutXMLString(0, t.text.get()) != S_OK)
            state.SkipWithError("PutXMLString failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

void BM_PutXMLStringWithFiles(benchmark::State& state)
{
    Timeline& t = timelineWithFiles();
    ComPtr<IATimeLines> target;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, target.putVoid());
    for (auto _ : state) {
        if (target->PutXMLString(0, t.text.get()) != S_OK)
            state.SkipWithError("PutXMLString failed");
        state.PauseTiming();
        dropLines(target.get());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

void BM_PugixmlParse(benchmark::State& state)
{
    Timeline& t = timeline();
    for (auto _ : state) {
        // Declared inside the loop, so freeing the tree is timed too. load_buffer parses a private
        // copy and leaves the shared text intact for the next pass.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(t.utf8.data(), t.utf8.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

// The same text as PutXMLString receives it: the UTF-16 of the string.
void BM_PugixmlParseUtf16(benchmark::State& state)
{
    Timeline& t = timeline();
    // pugixml expects bytes, while length() counts UTF-16 units.
    const size_t bytes = t.text.length() * sizeof(OLECHAR);
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(t.text.get(), bytes, pugi::parse_default, pugi::encoding_utf16_le));
    }
    // Counts the UTF-8 size although the input is UTF-16, so the throughput figures of all these
    // benchmarks share one base.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

// The conversion alone.
void BM_ReaderConvertOnly(benchmark::State& state)
{
    Timeline& t = timeline();
    for (auto _ : state) {
        nuv::com::Utf8Text utf8 =
            nuv::com::utf8TextFromUtf16(std::u16string_view(t.text.get(), t.text.length()));
        benchmark::DoNotOptimize(utf8.data.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

void BM_GetXMLString(benchmark::State& state)
{
    Timeline& t = timeline();
    for (auto _ : state) {
        nuv::Bstr text;
        t.control->GetXMLString(0, text.put());
        benchmark::DoNotOptimize(text.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

// Collects the chunks pugixml hands over as raw bytes, whatever the encoding. It starts empty in
// each pass, so growing the string is part of the measured cost.
struct StringWriter final : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void BM_PugixmlSerialize(benchmark::State& state)
{
    Timeline& t = timeline();
    pugi::xml_document doc;
    // Parsed once outside the loop, leaving only the serialising to be timed.
    doc.load_buffer(t.utf8.data(), t.utf8.size());
    for (auto _ : state) {
        StringWriter writer;
        doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
        benchmark::DoNotOptimize(writer.out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

// The same document as GetXMLString hands it out: UTF-16.
void BM_PugixmlSerializeUtf16(benchmark::State& state)
{
    Timeline& t = timeline();
    pugi::xml_document doc;
    doc.load_buffer(t.utf8.data(), t.utf8.size());
    for (auto _ : state) {
        StringWriter writer;
        doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf16_le);
        benchmark::DoNotOptimize(writer.out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

// Wall time on a clock that never steps back. Objects local to the work are destroyed before the
// second reading, so their cleanup counts.
template <class Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of the calling thread.
template <class Work>
double threadSecondsOf(Work&& work)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9;
}

// Takes a copy, so the caller's order survives the sort. Needs at least one value; 21 values give
// index 10, with ten on either side.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_Ratios(benchmark::State& state)
{
    constexpr int kRounds = 21;
    Timeline& t = timeline();
    ComPtr<IATimeLines> target;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, target.putVoid());
    pugi::xml_document parsed;
    parsed.load_buffer(t.utf8.data(), t.utf8.size());
    std::vector<double> reading;
    std::vector<double> readingWithFiles;
    std::vector<double> wallWithFiles;
    constexpr int kFileRounds = 5;
    std::vector<double> writing;
    Timeline& files = timelineWithFiles();
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const double put = secondsOf([&] {
                if (target->PutXMLString(0, t.text.get()) != S_OK)
                    state.SkipWithError("PutXMLString failed");
            });
            const double parse = secondsOf([&] {
                pugi::xml_document doc;
                benchmark::DoNotOptimize(doc.load_buffer(t.utf8.data(), t.utf8.size()));
            });
            reading.push_back(put / parse);
            const double get = secondsOf([&] {
                nuv::Bstr text;
                t.control->GetXMLString(0, text.put());
                benchmark::DoNotOptimize(text.get());
            });
            const double serialize = secondsOf([&] {
                StringWriter writer;
                parsed.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
                benchmark::DoNotOptimize(writer.out.data());
            });
            writing.push_back(get / serialize);
        }
        // Each read of the document with files starts 10 000 imports, which
        // compete with the UI thread for the processors: its own processor
        // time is what the read costs there (the wall time is printed too).
        for (int round = 0; round < kFileRounds; ++round) {
            double wall = 0;
            const double putFiles = threadSecondsOf([&] {
                wall = secondsOf([&] {
                    if (target->PutXMLString(0, files.text.get()) != S_OK)
                        state.SkipWithError("PutXMLString failed");
                });
            });
            dropLines(target.get());
            const double parseFiles = threadSecondsOf([&] {
                pugi::xml_document doc;
                benchmark::DoNotOptimize(doc.load_buffer(files.utf8.data(), files.utf8.size()));
            });
            readingWithFiles.push_back(putFiles / parseFiles);
            wallWithFiles.push_back(wall);
        }
    }
    const double readingRatio = median(reading);
    const double readingFilesRatio = median(readingWithFiles);
    const double writingRatio = median(writing);
    state.counters["PutXMLString/parse"] = readingRatio;
    state.counters["PutXMLString_files/parse"] = readingFilesRatio;
    state.counters["GetXMLString/serialize"] = writingRatio;
    std::printf("reading: PutXMLString / pugixml parse = %.2f (goal <= 2.5), median of %d interleaved rounds\n",
                readingRatio, kRounds);
    std::printf("reading, every clip naming one of 10 real files: PutXMLString / pugixml parse = %.2f (goal <= 4), "
                "UI thread processor time, median of %d rounds; PutXMLString's wall time %.0f ms\n",
                readingFilesRatio, kFileRounds, median(wallWithFiles) * 1000);
    std::printf("writing: GetXMLString / pugixml serialise = %.2f, median of %d interleaved rounds\n", writingRatio,
                kRounds);
}

BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutXMLString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutXMLStringWithFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderConvertOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetXMLString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSerialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSerializeUtf16)->Unit(benchmark::kMillisecond);

}  // namespace
