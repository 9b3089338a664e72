// The values of the editing extensions a host switches on: what placed
// edges snap to and how near, the scale's steps and the wave detail.  The
// defaults are the control without extensions.
#pragma once

#include <nuv/EditingInterfaces.h>

#include <algorithm>

namespace nuv::model {

struct EditingOptions {
    static constexpr LONG kSnapFlags = snapScaleTicks | snapSelections | snapMarkers | snapCursor;
    static constexpr LONG kDefaultSnapDistance = 8;
    static constexpr LONG kMaxSnapDistance = 100;

    LONG snapMode = snapOff;
    LONG snapDistance = kDefaultSnapDistance;
    LONG scaleSteps = scaleStepsClassic;
    LONG waveDetail = waveDetailPeaks;

    // The rules of the properties: unknown flags are dropped, the distance
    // is kept in 0 ... 100 pixels, the two modes are 0 or 1.
    static LONG snapModeOf(LONG value) { return value & kSnapFlags; }
    static LONG snapDistanceOf(LONG value) { return std::clamp<LONG>(value, 0, kMaxSnapDistance); }
    static LONG modeOf(LONG value) { return value != 0 ? 1 : 0; }

    bool snapping() const { return snapMode != snapOff && snapDistance > 0; }
    bool roundScale() const { return scaleSteps == scaleStepsRound; }
    bool sampleDetail() const { return waveDetail == waveDetailSamples; }
    bool operator==(const EditingOptions&) const = default;
};

}  // namespace nuv::model
