/*
 * Turns tick positions and times into label text. scaleLabel passes a position through frameToTime
 * and on to formatScaleTime, which splits the time into fields; scaleSampleLabel feeds the same
 * formatter a time of 0. For stFrame both skip the formatter and print the number itself.
 */
#include "render/ScaleTimeFormat.h"

#include "geometry/ViewGeometry.h"

#include <cstdlib>

namespace nuv::render {
namespace {

void appendNumber(std::u16string& text, int64_t value)
{
    const std::string digits = std::to_string(value);
    text.append(digits.begin(), digits.end());
}

// ":0" before a value under 10, ":" otherwise.
void appendTwoDigitField(std::u16string& text, int64_t value)
{
    text += value < 10 ? u":0" : u":";
    appendNumber(text, value);
}

}  // namespace

std::u16string formatScaleTime(int64_t milliseconds, ScaleType type)
{
    // This test and the comparisons below rely on stTime1 to stTime7 having rising values.
    if (type < stTime1 || type > stTime7)
        return {};
    std::u16string text;
    // The fields of a negative time are those of its magnitude: the
    // platform's splitting would put minus signs inside the fields.
    if (milliseconds < 0) {
        // The sign goes in before any truncation, so -50 in stTime6 reads "-0".
        text = u"-";
        milliseconds = -milliseconds;  // a LONG's magnitude fits in 64 bits
    }
    if (type == stTime7) {
        appendNumber(text, milliseconds);
        return text;
    }
    int64_t seconds = milliseconds / 1000;
    const int64_t tenths = (milliseconds % 1000) / 100;
    int64_t minutes = seconds / 60;
    // A field wraps only after the next larger one was taken from its total: 3725400 ms gives 3725
    // s and 62 min, then 5 s, 1 h and 2 min, so stTime1 reads 1:02:05.4, stTime3 62:05.4 and
    // stTime5 3725.4.
    if (type < stTime5)
        seconds %= 60;
    const int64_t hours = minutes / 60;
    if (type < stTime3)
        minutes %= 60;

    switch (type) {
    case stTime1:
    case stTime2:
        appendNumber(text, hours);
        appendTwoDigitField(text, minutes);
        appendTwoDigitField(text, seconds);
        break;
    case stTime3:
    case stTime4:
        appendNumber(text, minutes);
        appendTwoDigitField(text, seconds);
        break;
    default:  // stTime5, stTime6
        appendNumber(text, seconds);
        break;
    }
    if (type == stTime1 || type == stTime3 || type == stTime5) {
        text += u".";
        appendNumber(text, tenths);
    }
    return text;
}

std::u16string scaleLabel(int64_t position, ScaleType type, double frameRate)
{
    if (type == stFrame) {
        std::u16string text;
        appendNumber(text, position);
        return text;
    }
    return formatScaleTime(geometry::frameToTime(geometry::saturate(position), frameRate), type);
}

std::u16string scaleSampleLabel(LONG endView, ScaleType type)
{
    if (type == stFrame) {
        std::u16string text;
        appendNumber(text, endView);
        return text;
    }
    return formatScaleTime(0, type);
}

}  // namespace nuv::render
