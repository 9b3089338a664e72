// The demo's command line:
//
//   nuvtimeline-demo [PROJECT.xml] [--size WxH] [--position X,Y] [--title TEXT]
//                    [--png OUT.png] [--save-project OUT.xml] [--state-file PATH]
//                    [--messages-to-stderr]
//                    [--wav OUT.wav [--from SECONDS] [--seconds N] [--mute-at SECONDS]]
//                    [--add SOUND]...
//
// Each --add puts a clip of the sound file on a new line, at the start.
// Without a project the demo builds its own.  --png, --save-project and
// --wav are batch outputs: with any of them, no window opens.  --wav writes
// what playback would play: N seconds (10 unless told) from a position (0
// unless told), through the same feed and cursor steps as the window;
// --mute-at unchecks every line during that playback, once the feed has read
// SECONDS of the mix, and says after how many frames (how soon playback
// hears an edit).
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <optional>
#include <string>
#include <vector>

namespace nuv::demo {

struct DemoOptions {
    std::string projectFile;           // empty: the built-in demo project
    SIZE size{1000, 520};              // the timeline's; the window adds its status line
    std::optional<POINT> position;     // none: wherever the window system puts it
    std::string title = "NuvAudioTimeLines demo";
    std::string pngFile;
    std::string saveProjectFile;
    std::string stateFile;             // the view and layout, rewritten when they change
    bool messagesToStderr = false;     // message boxes as lines on stderr (unattended runs)
    std::string wavFile;
    double playFromSeconds = 0;
    double playSeconds = 10;
    std::optional<double> muteAtSeconds;
    std::vector<std::string> addFiles;  // --add, in order

    bool batch() const { return !pngFile.empty() || !saveProjectFile.empty() || !wavFile.empty(); }
};

// The options, or an error text for a bad command line.
struct ParsedOptions {
    std::optional<DemoOptions> options;
    std::string error;
    bool helpAsked = false;
};

ParsedOptions parseDemoOptions(int argc, const char* const* argv);
// The options of the command line, or none when the program ends now with
// exitStatus: 0 once --help printed the usage, 2 once a bad command line was
// told on stderr (after the program's name) with the usage.
std::optional<DemoOptions> demoOptionsOrExit(int argc, const char* const* argv, const char* program, int& exitStatus);
const char* demoUsage();
// The window's keys and gestures, a line each (the help panel shows them).
const char* demoKeys();

}  // namespace nuv::demo
