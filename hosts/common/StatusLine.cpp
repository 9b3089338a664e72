/*
 * Builds the status text from a StatusFacts value alone, without calling the control. statusText
 * passes its positions through formatPosition, which prints frame numbers as they are and sends
 * times to formatMilliseconds. The time formats are told apart partly by comparing ScaleType
 * values, so the code depends on the order of that enum.
 */
#include "StatusLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nuv::demo {
namespace {

// ":0" before a field below 10, ":" otherwise.
std::string twoDigits(long long value)
{
    return (value < 10 ? ":0" : ":") + std::to_string(value);
}

std::string formatMilliseconds(long long ms, ScaleType type)
{
    const bool negative = ms < 0;
    // The parts are worked out from the magnitude and the sign is put back at the end, as
    // remainders of a negative number would be negative too.
    ms = std::llabs(ms);
    long long s = ms / 1000;
    const long long tenths = (ms % 1000) / 100;
    long long m = s / 60;
    // A unit is cut to 60 only in formats that show the next larger one: 3725678 ms reads
    // 1:02:05.6 in stTime1, 62:05.6 in stTime3 and 3725.6 in stTime5.
    if (type < stTime5)
        s %= 60;
    const long long h = m / 60;
    if (type < stTime3)
        m %= 60;
    std::string text;
    switch (type) {
    case stTime1: text = std::to_string(h) + twoDigits(m) + twoDigits(s) + "." + std::to_string(tenths); break;
    case stTime2: text = std::to_string(h) + twoDigits(m) + twoDigits(s); break;
    case stTime3: text = std::to_string(m) + twoDigits(s) + "." + std::to_string(tenths); break;
    case stTime4: text = std::to_string(m) + twoDigits(s); break;
    case stTime5: text = std::to_string(s) + "." + std::to_string(tenths); break;
    case stTime6: text = std::to_string(s); break;
    default: text = std::to_string(ms); break;
    }
    return negative ? "-" + text : text;
}

}  // namespace

std::string formatPosition(LONG position, double frameRate, ScaleType type)
{
    if (type == stFrame || type < stFrame || type > stTime7)
        return std::to_string(position);
    // Keeps the division away from zero; a NaN rate fails the comparison and becomes 0.01 as well.
    const double rate = frameRate >= 0.01 ? frameRate : 0.01;
    // As FrameToTime converts: truncated toward zero.
    const auto ms = static_cast<long long>(std::trunc(static_cast<double>(position) / rate * 1000.0));
    return formatMilliseconds(ms, type);
}

ScaleType nextScaleType(ScaleType type)
{
    // Steps by value and wraps from stTime7 to 0, so the formats must stay consecutive.
    return static_cast<ScaleType>((static_cast<int>(type) + 1) % (stTime7 + 1));
}

const char* scaleTypeName(ScaleType type)
{
    switch (type) {
    case stFrame: return "frames";
    case stTime1: return "h:mm:ss.d";
    case stTime2: return "h:mm:ss";
    case stTime3: return "m:ss.d";
    case stTime4: return "m:ss";
    case stTime5: return "s.d";
    case stTime6: return "s";
    case stTime7: return "ms";
    }
    return "?";
}

std::string statusText(const StatusFacts& f)
{
    auto at = [&](LONG position) { return formatPosition(position, f.frameRate, f.scaleType); };
    std::string text = f.playing ? "Playing " : "Cursor ";
    text += f.cursor >= 0 ? at(f.cursor) : std::string("-");
    text += "   View " + at(f.startView) + " - " + at(f.endView);
    text += "   Selection ";
    text += f.startSelect == f.endSelect ? std::string("none") : at(f.startSelect) + " - " + at(f.endSelect);
    text += std::string("   [") + scaleTypeName(f.scaleType) + "]";
    if (f.looping)
        text += "   Loop";
    if (!f.soloLine.empty())
        text += "   Solo: " + f.soloLine;
    text += "   F1: keys";
    return text;
}

}  // namespace nuv::demo
