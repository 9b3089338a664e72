// An immutable copy of what the mixdown needs from the arrangement, taken on
// the control's thread so that a host may read the mix on another thread
// while the user goes on editing.
//
// The copy is made of shared per-line parts: after an edit, the control
// rebuilds only the parts of the lines that changed and publishes a new
// root holding them with the unchanged parts of the previous root.
#pragma once

#include "audio/Envelope.h"
#include "audio/LoopGeometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace nuv::audio {

struct MixClip {
    ClipGeometry geometry;
    // Audio that can be mixed: opened, its length known, no import running.
    // A clip that is not ready still cuts chunks at its loop boundaries.
    bool ready = false;
    std::filesystem::path source;
    Envelope envelope;
};

struct MixLine {
    bool playing = false;  // checked and enabled
    std::vector<MixClip> clips;
};

struct MixSnapshot {
    std::vector<std::shared_ptr<const MixLine>> lines;  // never null
    int64_t maxPos = 0;
    int frameRate = 48000;  // RecalcFramerate, truncated
    int channels = 2;
};

}  // namespace nuv::audio
