// The demo's command line:
//
//   nuvtimeline-demo [PROJECT.xml] [--size WxH] [--position X,Y] [--title TEXT]
//                    [--png OUT.png] [--save-project OUT.xml] [--state-file PATH]
//                    [--messages-to-stderr]
//
// Without a project the demo builds its own.  --png and --save-project are
// batch outputs: with either, no window opens.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <optional>
#include <string>

namespace nuv::sdlhost {

struct DemoOptions {
    std::string projectFile;           // empty: the built-in demo project
    SIZE size{1000, 520};
    std::optional<POINT> position;     // none: wherever the window system puts it
    std::string title = "NuvAudioTimeLines demo";
    std::string pngFile;
    std::string saveProjectFile;
    std::string stateFile;             // the view and layout, rewritten when they change
    bool messagesToStderr = false;     // message boxes as lines on stderr (unattended runs)

    bool batch() const { return !pngFile.empty() || !saveProjectFile.empty(); }
};

// The options, or an error text for a bad command line.
struct ParsedOptions {
    std::optional<DemoOptions> options;
    std::string error;
    bool helpAsked = false;
};

ParsedOptions parseDemoOptions(int argc, const char* const* argv);
const char* demoUsage();

}  // namespace nuv::sdlhost
