// Mouse input against the frame floor (bench/FrameFloor.h) of the same run.
//
//   BM_HoverHitTest      a mouse move without a button over 64 visible lines x 100 clips
//                        with fades: the hit test and the cursor; x_floor must stay <= 0.01
//   BM_HoverHitTest1000  the same with 1000 lines, 936 of them outside the visible range:
//                        the cost must not grow with them
//   BM_DragStep          one mouse move of a body drag (feedback decisions, MoveSelDrag,
//                        the frame of the frozen picture); x_floor must stay <= 1.5
#include "FrameFloor.h"
#include "automation/TimeLines.h"
#include "interaction/GestureState.h"
#include "model/Line.h"
#include "support/HeadlessSite.h"

#include <nuv/NuvAudioTimeLines.h>

#include <memory>

namespace {

using nuv::bench::floorSeconds;
using nuv::bench::kHeight;
using nuv::bench::kWidth;
using nuv::bench::runFrames;

struct Bench {
    std::unique_ptr<nuv::HeadlessSite> site;
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;

    explicit Bench(int lines, int clips)
    {
        CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
        control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid());
        site = std::make_unique<nuv::HeadlessSite>(SIZE{kWidth, kHeight});
        inPlace->SetSite(site.get());
        send(WM_SIZE, 0, MAKELPARAM(kWidth, kHeight));
        control->BeginUpdate();
        control->put_LineHeight(16);
        const LONG span = 1000000 / clips;
        for (int i = 0; i < lines; ++i) {
            ComPtr<IATimeLine> line;
            control->Add(line.put());
            for (int k = 0; k < clips; ++k) {
                ComPtr<IASelection> clip;
                line->AddSelection(clip.put());
                clip->SetPos(k * span + span / 10, (k + 1) * span - span / 10);
                clip->put_FadeEnabled(VARIANT_TRUE);
                clip->put_FadeInLen(span / 10);
            }
        }
        control->EndUpdate();
        send(WM_PAINT, 0, 0);
    }
    ~Bench()
    {
        inPlace->SetSite(nullptr);
        inPlace = nullptr;
        control = nullptr;
    }
    void send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = 0;
        inPlace->OnWindowMessage(message, wParam, lParam, &result);
    }
};

// Moves across the body of line 30, alternating between clip bodies,
// edges and the gaps between clips.
void hover(benchmark::State& state, int lines)
{
    Bench bench(lines, 100);
    const int y = 25 + 30 * 16 + 8;
    int x = 200;
    runFrames(state, [&] {
        x = x >= kWidth - 20 ? 200 : x + 7;
        bench.send(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    });
}

void BM_HoverHitTest(benchmark::State& state) { hover(state, 64); }
BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);

void BM_HoverHitTest1000(benchmark::State& state) { hover(state, 1000); }
BENCHMARK(BM_HoverHitTest1000)->Unit(benchmark::kMicrosecond);

void BM_DragStep(benchmark::State& state)
{
    Bench bench(64, 100);
    // The middle of clip 50 of line 10: its body.
    ComPtr<IATimeLine> line;
    bench.control->get_Item(10, line.put());
    bench.control->put_SelectedIndex(10);
    bench.control->SetViewRange(400000, 600000);  // clips of about 90 pixels
    bench.send(WM_PAINT, 0, 0);
    auto* timeLines = nuv::com::implementationOf<nuv::automation::TimeLines>(bench.control.get());
    const RECT rect = nuv::com::implementationOf<nuv::model::Line>(line.get())->lineRect();
    const int y = (rect.top + rect.bottom) / 2;
    const int x = timeLines->posToX(rect.left, rect.right, 505000, false);
    bench.send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    if (timeLines->pointer().gestureState().selectionDragDepth != 1)
        state.SkipWithError("the press started no drag");
    int step = 0;
    runFrames(state, [&] {
        step = (step + 1) % 40;
        bench.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + step * 3, y + (step % 8) * 16));
    });
    bench.send(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    state.counters["floor_ms"] = floorSeconds() * 1000.0;
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
