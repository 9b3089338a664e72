/*
 * Turns the command line into a ParsedOptions in one left-to-right pass. Each argument is matched
 * against the known options, those with a value consume the next argument, and a bare word becomes
 * the project file. The first error or help request ends the parse with options left unset, so a
 * caller that finds options set has a wholly accepted command line.
 */
#include "DemoOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace nuv::sdlhost {
namespace {

// Two integers separated by a character, each within [low, high].
bool parsePair(const char* text, char separator, long low, long high, long& first, long& second)
{
    // For "800x600" the first strtol stops at the x and the second must reach the end of the text,
    // so "800x" and "800x600a" both fail. Base 10 matters: a base that accepts hex prefixes would
    // take "0x10" as one number.
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject
    // good text.
    errno = 0;
    first = std::strtol(text, &end, 10);
    if (end == text || *end != separator || errno)
        return false;
    const char* rest = end + 1;
    second = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || errno)
        return false;
    // The outputs are already written when the range check fails; callers use them only on true.
    return first >= low && first <= high && second >= low && second <= high;
}

// A number of seconds, 0 to a day.
bool parseSeconds(const char* text, double& seconds)
{
    char* end = nullptr;
    errno = 0;
    seconds = std::strtod(text, &end);
    // The comparisons also reject "nan" and "inf", which strtod accepts; "1.5s" fails because text
    // is left over.
    return end != text && *end == '\0' && !errno && seconds >= 0 && seconds <= 86400;
}

}  // namespace

// This text is written by hand, so a new option needs both a branch in parseDemoOptions and a line
// here.
const char* demoUsage()
{
    return "usage: nuvtimeline-demo [PROJECT.xml] [--size WxH] [--position X,Y] [--title TEXT]\n"
           "                        [--png OUT.png] [--save-project OUT.xml] [--state-file PATH]\n"
           "                        [--messages-to-stderr]\n"
           "                        [--wav OUT.wav [--from SECONDS] [--seconds N] [--mute-at SECONDS]]\n"
           "                        [--add SOUND]...   (each a clip on a new line, at the start)\n"
           "keys: wheel pans (Ctrl+wheel zooms), Ctrl+plus/minus/0 zoom in/out/full, Space plays from the\n"
           "      move cursor and stops, Home goes back to the start, Ctrl+S saves the project, Ctrl+Q quits,\n"
           "      Ctrl+L adds a line, Delete deletes the selected clip, Ctrl+Z undoes, Ctrl+Y or\n"
           "      Ctrl+Shift+Z redoes; a sound file dropped on the window becomes a clip where it lands\n";
}

ParsedOptions parseDemoOptions(int argc, const char* const* argv)
{
    ParsedOptions parsed;
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Advances i, so call it once per option and only when hasValue is true. The value is
        // taken as it stands, even with a leading dash, which lets "--position -5,10" work.
        auto value = [&]() { return argv[++i]; };
        long a = 0, b = 0;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            parsed.helpAsked = true;
            return parsed;
        } else if (std::strcmp(arg, "--size") == 0 && hasValue) {
            const char* text = value();
            // The upper bound keeps each side within the 16-bit halves of the WM_SIZE parameter
            // that runBatch packs with MAKELPARAM.
            if ((!parsePair(text, 'x', 1, 32767, a, b) && !parsePair(text, 'X', 1, 32767, a, b))) {
                parsed.error = std::string("bad size '") + text + "' (expected WxH)";
                return parsed;
            }
            options.size = {static_cast<LONG>(a), static_cast<LONG>(b)};
        } else if (std::strcmp(arg, "--position") == 0 && hasValue) {
            const char* text = value();
            if (!parsePair(text, ',', -32768, 32767, a, b)) {
                parsed.error = std::string("bad position '") + text + "' (expected X,Y)";
                return parsed;
            }
            options.position = POINT{static_cast<LONG>(a), static_cast<LONG>(b)};
        } else if (std::strcmp(arg, "--title") == 0 && hasValue) {
            options.title = value();
        } else if (std::strcmp(arg, "--png") == 0 && hasValue) {
            options.pngFile = value();
        } else if (std::strcmp(arg, "--save-project") == 0 && hasValue) {
            options.saveProjectFile = value();
        } else if (std::strcmp(arg, "--state-file") == 0 && hasValue) {
            options.stateFile = value();
        } else if (std::strcmp(arg, "--wav") == 0 && hasValue) {
            options.wavFile = value();
        } else if ((std::strcmp(arg, "--from") == 0 || std::strcmp(arg, "--seconds") == 0) && hasValue) {
            const char* text = value();
            // The third character tells the two options apart: f for --from, s for --seconds. A
            // failed parse may already have written the field, but options is then dropped.
            if (!parseSeconds(text, arg[2] == 'f' ? options.playFromSeconds : options.playSeconds)) {
                parsed.error = std::string("bad ") + (arg + 2) + " '" + text + "' (expected seconds)";
                return parsed;
            }
        } else if (std::strcmp(arg, "--mute-at") == 0 && hasValue) {
            const char* text = value();
            double seconds = 0;
            if (!parseSeconds(text, seconds)) {
                parsed.error = std::string("bad mute-at '") + text + "' (expected seconds)";
                return parsed;
            }
            options.muteAtSeconds = seconds;
        } else if (std::strcmp(arg, "--add") == 0 && hasValue) {
            // Repeats add up here, while a repeated --size or --title replaces the earlier value.
            options.addFiles.emplace_back(value());
        } else if (std::strcmp(arg, "--messages-to-stderr") == 0) {
            options.messagesToStderr = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            // An option that lacks its value also lands here, since its own branch needs hasValue:
            // a final "--png" is reported as incomplete. This test must stay below the known
            // options. A lone "-" passes it and counts as a project file name.
            parsed.error = std::string("unknown or incomplete option '") + arg + "'";
            return parsed;
        } else if (options.projectFile.empty()) {
            options.projectFile = arg;
        } else {
            parsed.error = std::string("more than one project file ('") + arg + "')";
            return parsed;
        }
    }
    // Set only after every argument was accepted.
    parsed.options = options;
    return parsed;
}

}  // namespace nuv::sdlhost
