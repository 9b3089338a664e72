/*
 * Turns the command line into a DemoOptions, or into a request for help or an error message.
 * parseDemoOptions prints nothing and works on a local copy that it hands over only when every
 * argument was accepted, so an empty parsed.options tells demoOptionsOrExit that parsing stopped
 * early. That function does the printing and sets the exit status, but leaves the exit itself to
 * its caller.
 */
#include "DemoOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nuv::demo {
namespace {

// Two integers separated by a character, each within [low, high].
bool parsePair(const char* text, char separator, long low, long high, long& first, long& second)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    first = std::strtol(text, &end, 10);
    // "800x600" stops at the x with 800 read, and the rest gives 600. "x600" fails here because no
    // digit was read, "800x" and "800x600px" fail in the test below.
    if (end == text || *end != separator || errno)
        return false;
    const char* rest = end + 1;
    second = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || errno)
        return false;
    return first >= low && first <= high && second >= low && second <= high;
}

// A number of seconds, 0 to a day.
bool parseSeconds(const char* text, double& seconds)
{
    char* end = nullptr;
    errno = 0;
    seconds = std::strtod(text, &end);
    // The comparisons also turn away "nan" and "inf", which strtod accepts: nan fails every
    // comparison and inf exceeds the day.
    return end != text && *end == '\0' && !errno && seconds >= 0 && seconds <= 86400;
}

}  // namespace

const char* demoKeys()
{
    return "Wheel: pan the view;  Ctrl+wheel: zoom around the pointer\n"
           "Ctrl+plus / Ctrl+minus: zoom in / out;  Ctrl+0: zoom to fit the clips\n"
           "Space: play from the cursor / stop (the cursor stays);  Home: cursor to the start\n"
           "L: loop playback over the scale's selected range (on / off)\n"
           "S: solo the selected line (again: un-solo)\n"
           "T: next time format of the scale and the status line\n"
           "Ctrl+L: add a line;  Delete: delete the selected clip\n"
           "Ctrl+E: split the selected clip at the cursor\n"
           "Ctrl+Z: undo;  Ctrl+Y or Ctrl+Shift+Z: redo (the view stays)\n"
           "Ctrl+S: save (without a project file: into your documents folder)\n"
           "Ctrl+Q: quit;  F1 or ?: this help (Esc closes it)\n"
           "Drop a sound file on the window: a clip where it lands";
}

const char* demoUsage()
{
    // Static, so that the pointer from c_str stays valid after the return; the text is put
    // together on the first call.
    static const std::string usage =
        std::string("usage: nuvtimeline-demo [PROJECT.xml] [--size WxH] [--position X,Y] [--title TEXT]\n"
                    "                        [--png OUT.png] [--save-project OUT.xml] [--state-file PATH]\n"
                    "                        [--messages-to-stderr]\n"
                    "                        [--wav OUT.wav [--from SECONDS] [--seconds N] [--mute-at SECONDS]]\n"
                    "                        [--add SOUND]...   (each a clip on a new line, at the start)\n"
                    "--size is the timeline's; the window adds its status line below it.\n"
                    "keys:\n") +
        demoKeys() + "\n";
    return usage.c_str();
}

ParsedOptions parseDemoOptions(int argc, const char* const* argv)
{
    ParsedOptions parsed;
    // A repeated option overwrites the earlier value, except --add, which collects its files in
    // order.
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Advances i past the value, so it may be called only once per option and only when
        // hasValue is true. The value is taken as it is: "--title --png" makes "--png" the title.
        auto value = [&]() { return argv[++i]; };
        long a = 0, b = 0;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            parsed.helpAsked = true;
            return parsed;
        } else if (std::strcmp(arg, "--size") == 0 && hasValue) {
            const char* text = value();
            // The second try, for a capital X, starts over from the text and overwrites a and b.
            if ((!parsePair(text, 'x', 1, 32767, a, b) && !parsePair(text, 'X', 1, 32767, a, b))) {
                parsed.error = std::string("bad size '") + text + "' (expected WxH)";
                return parsed;
            }
            options.size = {static_cast<LONG>(a), static_cast<LONG>(b)};
        } else if (std::strcmp(arg, "--position") == 0 && hasValue) {
            const char* text = value();
            // Negative numbers are allowed here, as in "-10,20", for a place left of or above the
            // origin.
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
            // Only --from and --seconds get here, so the letter after the dashes tells them apart.
            // The message reuses the name without its dashes, as in "bad from 'abc'".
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
            options.addFiles.emplace_back(value());
        } else if (std::strcmp(arg, "--messages-to-stderr") == 0) {
            options.messagesToStderr = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            parsed.error = std::string("unknown or incomplete option '") + arg + "'";
            return parsed;
        } else if (options.projectFile.empty()) {
            options.projectFile = arg;
        } else {
            parsed.error = std::string("more than one project file ('") + arg + "')";
            return parsed;
        }
    }
    // Every error and the help request return before this line, which leaves parsed.options empty.
    parsed.options = options;
    return parsed;
}

std::optional<DemoOptions> demoOptionsOrExit(int argc, const char* const* argv, const char* program, int& exitStatus)
{
    const ParsedOptions parsed = parseDemoOptions(argc, argv);
    if (parsed.helpAsked) {
        std::fputs(demoUsage(), stdout);
        // Help that was asked for goes to standard output with status 0, a bad command line to
        // standard error with status 2. When options are returned, exitStatus is not touched.
        exitStatus = 0;
        return std::nullopt;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n%s", program, parsed.error.c_str(), demoUsage());
        exitStatus = 2;
        return std::nullopt;
    }
    return parsed.options;
}

}  // namespace nuv::demo
