// The text of the demo's status line: the cursor, the view and the scale's
// selected range in the scale's own time format, and the modes the keys set.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <string>

namespace nuv::demo {

// A position as the scale labels it: the position itself for stFrame, else
// its time (truncated to milliseconds at frameRate) in the format.
std::string formatPosition(LONG position, double frameRate, ScaleType type);

// The next format in the order the time-format key steps through them.
ScaleType nextScaleType(ScaleType type);
// A short name of the format ("frames", "h:mm:ss.d", ...).
const char* scaleTypeName(ScaleType type);

struct StatusFacts {
    LONG cursor = -1;             // -1: none
    LONG startView = 0, endView = 0;
    LONG startSelect = 0, endSelect = 0;
    double frameRate = 48000;
    ScaleType scaleType = stTime1;
    bool playing = false;
    bool looping = false;
    std::string soloLine;         // empty: no line soloed
};

std::string statusText(const StatusFacts& facts);

}  // namespace nuv::demo
