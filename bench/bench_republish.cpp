// Publishing an edit to an open reading session: one clip of a 64 lines x
// 100 clips arrangement moved through Move (which republishes the mixdown's
// copy of the arrangement), against the frame floor of the drawing
// benchmarks measured in the same run; the goal is 0.25x the floor or less.
// BM_BeginReading, the copy of the whole arrangement a new session makes,
// shows what rebuilding only the changed line saves.
#include "FrameFloor.h"

#include "model/Selection.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

#include <benchmark/benchmark.h>

namespace {

using namespace nuv;

constexpr int kLines = 64;
constexpr int kClipsPerLine = 100;
constexpr LONG kClipLength = 48000;

// Ready audio clips with envelopes; their files are opened only by a read,
// which these benchmarks never make.
ComPtr<IATimeLines> buildArrangement(std::vector<ComPtr<IASelection>>& clips)
{
    ComPtr<IATimeLines> control;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
    control->put_MaxPos(kClipsPerLine * kClipLength * 2);
    for (int l = 0; l < kLines; ++l) {
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        for (int c = 0; c < kClipsPerLine; ++c) {
            ComPtr<IASelection> clip;
            line->AddSelection(clip.put());
            const LONG start = c * kClipLength * 2;
            clip->SetPos(start, start + kClipLength);
            auto& s = com::implementationOf<model::Selection>(clip.get())->state();
            s.fileName = Utf16FromUtf8("/nonexistent/clip" + std::to_string(l) + "_" + std::to_string(c) + ".wav");
            s.contentKind = 2;
            s.samples = kClipLength;
            s.envelope.assignRange(float(start), float(start + kClipLength));
            s.envelope.replacePoints(std::vector<audio::EnvelopePoint>{
                {float(start), -20}, {start + kClipLength * 0.5f, 10}, {float(start + kClipLength), -20}});
            clips.push_back(clip);
        }
    }
    return control;
}

void BM_RepublishAfterClipMove(benchmark::State& state)
{
    std::vector<ComPtr<IASelection>> clips;
    ComPtr<IATimeLines> control = buildArrangement(clips);
    control->BeginReading(2);
    IASelection* moved = clips[clips.size() / 2].get();
    LONG start = 0;
    moved->get_StartPos(&start);
    int step = 0;
    bench::runFrames(state, [&] { moved->Move(start + ((++step & 1) ? 100 : 0)); });
    control->EndReading();
}
BENCHMARK(BM_RepublishAfterClipMove)->Unit(benchmark::kMicrosecond);

void BM_BeginReading(benchmark::State& state)
{
    std::vector<ComPtr<IASelection>> clips;
    ComPtr<IATimeLines> control = buildArrangement(clips);
    bench::runFrames(state, [&] { control->BeginReading(2); });
    control->EndReading();
}
BENCHMARK(BM_BeginReading)->Unit(benchmark::kMicrosecond);

}  // namespace
