// The texts under the scale's major ticks: a position in decimal (stFrame)
// or a time in one of the seven time formats of ScaleType.
#pragma once

#include <nuv/TimeLinesInterfaces.h>

#include <string>

namespace nuv::render {

// A time of milliseconds in format type (stTime1 ... stTime7).  Divisions
// truncate; fields after the first have two digits; the first is unpadded:
//   stTime1 h:mm:ss.d   stTime2 h:mm:ss   stTime3 m:ss.d (total minutes)
//   stTime4 m:ss        stTime5 s.d (total seconds)   stTime6 s
//   stTime7 milliseconds
// A negative time is the text of its magnitude after one minus sign.
// stFrame and values outside the enumeration give an empty text.
std::u16string formatScaleTime(int64_t milliseconds, ScaleType type);

// The label of the tick at position: the position itself for stFrame, else
// the time of its frames at frameRate (FrameToTime) in the type's format.
std::u16string scaleLabel(int64_t position, ScaleType type, double frameRate);

// The text whose width spaces the labels: EndView in decimal for stFrame,
// else the format of time 0 (0:00:00.0 for stTime1).
std::u16string scaleSampleLabel(LONG endView, ScaleType type);

}  // namespace nuv::render
