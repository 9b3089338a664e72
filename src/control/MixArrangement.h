// The mixdown's copy of the arrangement, kept per line.  A line's part is
// rebuilt only when the line's revision moved (or an input every part
// depends on changed), so publishing after one edit copies one line; the
// parts of the other lines are shared with the previous root.
#pragma once

#include "audio/MixSnapshot.h"

#include <nuv/ComPtr.h>
#include <nuv/TimeLinesInterfaces.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nuv::model {
class Line;
}

namespace nuv::control {

// What the mix reads from the control itself.
struct MixInputs {
    LONG maxPos = 0;
    int frameRate = 48000;
    int channels = 2;
    SHORT fullZoom = 0;  // chooses the file each clip plays
    bool operator==(const MixInputs&) const = default;
};

class MixArrangement {
public:
    // The root for `lines` as they are now; null when nothing the mix reads
    // changed since the last root.
    std::shared_ptr<const audio::MixSnapshot> update(const std::vector<ComPtr<model::Line>>& lines,
                                                     const MixInputs& inputs);
    // The next update rebuilds every part.
    void invalidate();

private:
    // The last root still describes `lines` and `inputs`.
    bool current(const std::vector<ComPtr<model::Line>>& lines, const MixInputs& inputs) const;

    struct Part {
        const model::Line* line = nullptr;
        uint64_t revision = 0;
        std::shared_ptr<const audio::MixLine> mix;
    };
    std::vector<Part> m_parts;  // in the order of the last root
    MixInputs m_inputs;
    bool m_valid = false;  // m_parts and m_inputs describe the last root
};

// The part of one line as it is now.
std::shared_ptr<const audio::MixLine> buildMixLine(const model::Line& line, SHORT fullZoom);

}  // namespace nuv::control
