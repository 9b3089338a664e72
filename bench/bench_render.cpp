// Frame costs as multiples of one floor measured in the same run: a
// full-frame cairo SOURCE paint of a 1920 x 1080 ARGB32 surface onto another
// (the block transfer any frame must make).  Each benchmark reports its time
// per frame and the counter x_floor.
//
//   BM_Floor        the floor itself
//   BM_WarmFrame    1920 x 1080, 16 visible lines x 50 clips with envelopes, nothing dirty
//   BM_AllDirty     64 visible lines of height 16 x 100 clips with texts, gradients on,
//                   every line rendered in every frame
//   BM_MoveCursorStep    one DrawMoveCursor step to the next column over the frozen warm frame
//   BM_DragFeedbackFrame one feedback frame of a selection drag (ghost moving 7 pixels a frame)
//   BM_GroupDragFrame    one feedback frame of a group drag with an outline on every
//                        visible line across most of the width (the largest feedback area)
//   BM_AllDirtyAudio the same lines with audio clips: each a wave image (the
//                   kept picture a wave image cache answers with), two loop
//                   copies and a remainder, an envelope of four points, a text
//   BM_ScrollMemory scrolls once through 1000 lines of 60 px at 1920 px width and
//                   reports the resident size and the bytes of the kept line pictures
#include "FrameFloor.h"
#include "automation/TimeLines.h"
#include "model/Line.h"
#include "model/Selection.h"
#include "platform/gfx/Surface.h"
#include "support/HeadlessSite.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using nuv::bench::Clock;
using nuv::bench::floorSeconds;
using nuv::bench::kHeight;
using nuv::bench::kWidth;
using nuv::bench::runFrames;
using nuv::bench::sourcePaint;

// A control of kWidth x kHeight on a headless site.
struct Bench {
    std::unique_ptr<nuv::HeadlessSite> site;
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;
    nuv::automation::TimeLines* timeLines = nullptr;

    Bench()
    {
        CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
        control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid());
        timeLines = nuv::com::implementationOf<nuv::automation::TimeLines>(control.get());
        site = std::make_unique<nuv::HeadlessSite>(SIZE{kWidth, kHeight});
        inPlace->SetSite(site.get());
    }
    ~Bench()
    {
        inPlace->SetSite(nullptr);
        inPlace = nullptr;
        control = nullptr;
    }
    void paint()
    {
        LRESULT result = 0;
        inPlace->OnWindowMessage(WM_PAINT, 0, 0, &result);
    }
    // lines x clips, each clip with a text and a few envelope points.
    void fill(int lines, LONG lineHeight, int clips)
    {
        control->BeginUpdate();
        control->put_LineHeight(lineHeight);
        for (int i = 0; i < lines; ++i) {
            ComPtr<IATimeLine> line;
            control->Add(line.put());
            line->put_Caption(nuv::Bstr("Track " + std::to_string(i)).get());
            const LONG span = 1000000 / clips;
            for (int k = 0; k < clips; ++k) {
                ComPtr<IASelection> clip;
                line->AddSelection(clip.put());
                clip->SetPos(k * span + span / 10, (k + 1) * span - span / 10);
                clip->put_Text(nuv::Bstr("clip " + std::to_string(k)).get());
                clip->put_FadeEnabled(VARIANT_TRUE);
                clip->put_FadeInLen(span / 10);
            }
        }
        control->put_Envelope(VARIANT_TRUE);
        control->EndUpdate();
        paint();
    }
};

void BM_Floor(benchmark::State& state)
{
    auto from = nuv::gfx::Surface::create(kWidth, kHeight);
    auto to = nuv::gfx::Surface::create(kWidth, kHeight);
    cairo_t* cr = cairo_create(to->cairoSurface());
    runFrames(state, [&] { sourcePaint(cr, from->cairoSurface()); });
    cairo_destroy(cr);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

void BM_WarmFrame(benchmark::State& state)
{
    Bench bench;
    bench.fill(16, 60, 50);
    runFrames(state, [&] { bench.paint(); });
    state.counters["lines_rendered"] = double(bench.timeLines->lineRenderCount());
}
BENCHMARK(BM_WarmFrame)->Unit(benchmark::kMillisecond);

void BM_AllDirty(benchmark::State& state)
{
    Bench bench;
    bench.control->put_Gradient(VARIANT_TRUE);
    bench.fill(64, 16, 100);
    bench.timeLines->frames().enableLineCache(false);  // every visible line, every frame
    // Counted over every frame painted: runFrames also paints the rounds of
    // its floor ratio after the timed iterations.
    const size_t before = bench.timeLines->lineRenderCount();
    int64_t frames = 0;
    runFrames(state, [&] {
        bench.paint();
        ++frames;
    });
    state.counters["lines_per_frame"] =
        double(bench.timeLines->lineRenderCount() - before) / double(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_AllDirty)->Unit(benchmark::kMillisecond);

void BM_MoveCursorStep(benchmark::State& state)
{
    Bench bench;
    bench.fill(16, 60, 50);
    bench.control->BeginMoveCursor();
    // 1 000 000 positions over about 1 850 columns: 600 positions reach the next column or the one after.
    LONG pos = 0;
    bench.control->DrawMoveCursor(pos);
    const int framesBefore = bench.site->presentCount();
    runFrames(state, [&] {
        pos = pos + 600 > 990000 ? 0 : pos + 600;
        bench.control->DrawMoveCursor(pos);
    });
    state.counters["presents_per_step"] =
        double(bench.site->presentCount() - framesBefore) / double(std::max<int64_t>(state.iterations(), 1));
    bench.control->EndMoveCursor();
}
BENCHMARK(BM_MoveCursorStep)->Unit(benchmark::kMicrosecond);

// Feedback frames over the frozen warm frame, the state changed before each.
template <class Change>
void runFeedbackFrames(benchmark::State& state, Change&& change)
{
    Bench bench;
    bench.fill(16, 60, 50);
    bench.control->BeginUpdate();
    int frame = 0;
    runFrames(state, [&] {
        change(bench.timeLines->dragFeedback(), frame++);
        bench.timeLines->refresh();
    });
    // What one more frame presents: how many rectangles, and their share of the frame.
    const int presentsBefore = bench.site->presentCount();
    change(bench.timeLines->dragFeedback(), frame++);
    bench.timeLines->refresh();
    const int presents = bench.site->presentCount() - presentsBefore;
    const std::vector<RECT> rects = bench.site->presentedRects();
    double area = 0;
    for (size_t i = rects.size() - std::min(rects.size(), size_t(presents)); i < rects.size(); ++i)
        area += double(rects[i].right - rects[i].left) * double(rects[i].bottom - rects[i].top);
    state.counters["presents_per_frame"] = presents;
    state.counters["presented_share"] = area / (double(kWidth) * kHeight);
    bench.timeLines->dragFeedback() = {};
    bench.control->EndUpdate();
}

void BM_DragFeedbackFrame(benchmark::State& state)
{
    runFeedbackFrames(state, [](nuv::render::DragFeedbackState& drag, int frame) {
        const int x = 200 + (frame * 7) % 1400;
        drag.kind = nuv::render::DragFeedbackState::Kind::selection;
        drag.ghostStart = x;
        drag.ghostEnd = x + 120;
        drag.bandTop = 24 + 60 * 5;
        drag.bandBottom = drag.bandTop + 60;
        drag.movedEnough = true;
    });
}
BENCHMARK(BM_DragFeedbackFrame)->Unit(benchmark::kMillisecond);

void BM_GroupDragFrame(benchmark::State& state)
{
    runFeedbackFrames(state, [](nuv::render::DragFeedbackState& drag, int frame) {
        drag.kind = nuv::render::DragFeedbackState::Kind::group;
        drag.outlines.clear();
        for (int line = 0; line < 16; ++line)
            drag.outlines.push_back({100, 1800, 24 + 60 * line, 84 + 60 * line});
        drag.dx = frame % 2 ? 3 : -3;
        drag.movedEnough = true;
    });
}
BENCHMARK(BM_GroupDragFrame)->Unit(benchmark::kMillisecond);
void BM_AllDirtyAudio(benchmark::State& state)
{
    Bench bench;
    bench.control->put_Gradient(VARIANT_TRUE);
    bench.fill(64, 16, 100);
    LONG count = 0;
    bench.control->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IATimeLine> line;
        bench.control->get_Item(i, line.put());
        for (const auto& clip : nuv::com::implementationOf<nuv::model::Line>(line.get())->selections()) {
            nuv::model::SelectionState& s = clip->state();
            s.contentKind = nuv::model::ContentKind::audio;
            s.samples = (s.endPos - s.startPos) * 2 / 5;
            s.envelope.addPoint(float(s.startPos + (s.endPos - s.startPos) / 4), 12.0f);
            s.envelope.addPoint(float(s.startPos + (s.endPos - s.startPos) / 2), -8.0f);
        }
    }
    std::vector<uint32_t> wave;
    bench.timeLines->setWaveImageSource([&wave](nuv::model::Selection&, const nuv::render::WaveImageRequest& request) {
        const int height = request.bandBottom - request.bandTop + 1;
        if (wave.size() < size_t(request.width) * height) {
            wave.assign(size_t(request.width) * height, 0);
            for (size_t i = 0; i < wave.size(); i += 3)
                wave[i] = 0xFF204080u;
        }
        return nuv::render::WaveImageView{wave.data(), request.width, height, request.width * 4};
    });
    bench.timeLines->frames().enableLineCache(false);  // every visible line, every frame
    bench.paint();
    // Counted over every frame painted: runFrames also paints the rounds of
    // its floor ratio after the timed iterations.
    const size_t before = bench.timeLines->lineRenderCount();
    int64_t frames = 0;
    runFrames(state, [&] {
        bench.paint();
        ++frames;
    });
    state.counters["lines_per_frame"] =
        double(bench.timeLines->lineRenderCount() - before) / double(std::max<int64_t>(frames, 1));
}
BENCHMARK(BM_AllDirtyAudio)->Unit(benchmark::kMillisecond);

long residentKiB()
{
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * 4;
}

void BM_ScrollMemory(benchmark::State& state)
{
    for (auto _ : state) {
        Bench bench;
        bench.fill(1000, 60, 2);
        const long before = residentKiB();
        for (LONG i = 0; i < 1000; i += 9)
            bench.control->MakeVisible(i);
        bench.control->MakeVisible(999);
        state.counters["resident_MiB"] = double(residentKiB()) / 1024.0;
        state.counters["growth_MiB"] = double(residentKiB() - before) / 1024.0;
        state.counters["pictures"] = double(bench.timeLines->lineCaches().count());
        state.counters["pictures_MiB"] = double(bench.timeLines->lineCaches().bytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_ScrollMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
