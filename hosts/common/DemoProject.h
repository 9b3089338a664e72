// The built-in demo project, made through the automation interfaces only:
// lines with clips of every kind (plain, video, audio) with fades,
// envelopes, loops and texts, markers, a selected range on the scale and a
// caption.
#pragma once

#include "VideoThumbnails.h"

#include <nuv/NuvAudioTimeLines.h>

#include <string>
#include <utility>
#include <vector>

namespace nuv::demo {

// An envelope as parts of its clip: x from 0 (the clip's start) to
// kEnvelopeSpan (its end), y from -20 to +20.
inline constexpr int kEnvelopeSpan = 22050;
using EnvelopeShape = std::vector<std::pair<int, int>>;

// The span an audio clip takes once its source is open: an import makes a
// clip as long as its source, so a looped clip is lengthened afterwards,
// and its envelope is placed on that span.
struct SpanAfterImport {
    ComPtr<IASelection> selection;
    LONG start = 0, end = 0, fadeIn = 0, fadeOut = 0;
    EnvelopeShape envelope;
};

struct DemoProjectReport {
    // Calls that failed, in words ("SetPos: 0x80004001").
    std::vector<std::string> failures;
    std::vector<SpanAfterImport> spansAfterImport;
};

// The video clip's picture is kept in thumbnails (the document does not carry it).
DemoProjectReport buildDemoProject(IATimeLines& control, VideoThumbnails& thumbnails);

// Gives each clip whose source has opened (Samples known) its span and
// drops it from the list; returns how many still wait.
size_t applySpansAfterImport(std::vector<SpanAfterImport>& spans);

}  // namespace nuv::demo
