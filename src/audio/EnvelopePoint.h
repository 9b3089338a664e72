// One point of a volume envelope: x a time-line position, y a level.
#pragma once

namespace nuv::audio {

struct EnvelopePoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const EnvelopePoint&, const EnvelopePoint&) = default;
};

}  // namespace nuv::audio
