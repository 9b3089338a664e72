// The control document of 100 lines x 100 selections (each with an envelope
// of 10 points and 3 parameters): PutXMLString against pugixml parsing the
// same text alone, and GetXMLString against pugixml serialising the same
// document into memory alone.  BM_Ratios prints both ratios, each the median
// over rounds that alternate the two in this process (reading goal: <= 2.5).
//
// Freed memory stays in the heap (see keepHeap): otherwise glibc hands the
// tens of megabytes of a parsed document back to the kernel after every
// iteration, and each benchmark measures page faults, whose cost depends on
// the machine and on what ran before, rather than its own work.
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

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] const bool keepHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return true;
}();

constexpr int kLines = 100;
constexpr int kSelectionsPerLine = 100;

ComPtr<IATimeLines> buildTimeline()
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
            clip->SetPos(s * 48000, s * 48000 + 40000);
            clip->put_Text(nuv::Bstr("clip " + std::to_string(s)).get());
            auto* selection = nuv::com::implementationOf<nuv::model::Selection>(clip.get());
            selection->state().fileName = u"/home/user/audio/take.wav";
            selection->state().outFileName = u"take" + std::u16string(1, u'0' + s % 10) + u".tlt";
            std::vector<nuv::audio::EnvelopePoint> points;
            for (int p = 0; p < 10; ++p)
                points.push_back({p * 2450.0f, static_cast<float>((p * 7) % 41 - 20)});
            selection->state().envelope.replacePoints(points);
            VARIANT value;
            VariantInit(&value);
            value.vt = VT_I4;
            value.lVal = s * 1000 + l;
            clip->AddParam(value);
            value.vt = VT_BSTR;
            value.bstrVal = nuv::BstrFromUtf8("tag-" + std::to_string(s));
            clip->AddParam(value);
            VariantClear(&value);
            value.vt = VT_R8;
            value.dblVal = 0.5 * s;
            clip->AddParam(value);
        }
    }
    return control;
}

struct Timeline {
    ComPtr<IATimeLines> control = buildTimeline();
    nuv::Bstr text;
    std::string utf8;
    Timeline()
    {
        control->GetXMLString(0, text.put());
        utf8 = text.utf8();
    }
};

Timeline& timeline()
{
    static Timeline instance;
    return instance;
}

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

void BM_PugixmlParse(benchmark::State& state)
{
    Timeline& t = timeline();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(t.utf8.data(), t.utf8.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8.size()));
}

// The same text as PutXMLString receives it: the UTF-16 of the string.
void BM_PugixmlParseUtf16(benchmark::State& state)
{
    Timeline& t = timeline();
    const size_t bytes = t.text.length() * sizeof(OLECHAR);
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(t.text.get(), bytes, pugi::parse_default, pugi::encoding_utf16_le));
    }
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

struct StringWriter final : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void BM_PugixmlSerialize(benchmark::State& state)
{
    Timeline& t = timeline();
    pugi::xml_document doc;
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

template <class Work>
double secondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
    std::vector<double> writing;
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
    }
    const double readingRatio = median(reading);
    const double writingRatio = median(writing);
    state.counters["PutXMLString/parse"] = readingRatio;
    state.counters["GetXMLString/serialize"] = writingRatio;
    std::printf("reading: PutXMLString / pugixml parse = %.2f (goal <= 2.5), median of %d interleaved rounds\n",
                readingRatio, kRounds);
    std::printf("writing: GetXMLString / pugixml serialise = %.2f, median of %d interleaved rounds\n", writingRatio,
                kRounds);
}

BENCHMARK(BM_Ratios)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutXMLString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlParseUtf16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderConvertOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetXMLString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSerialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlSerializeUtf16)->Unit(benchmark::kMillisecond);

}  // namespace
