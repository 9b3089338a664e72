// The built-in demo project, made through the automation interfaces only:
// lines with clips of every kind (plain, video, audio) with fades,
// envelopes, loops and texts, markers, a selected range on the scale and a
// caption.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <string>
#include <vector>

namespace nuv::sdlhost {

struct DemoProjectReport {
    // Calls that failed, in words ("Add line 2: 0x80004001").  Members of
    // the control not built yet answer E_NOTIMPL; those are listed too.
    std::vector<std::string> failures;
};

DemoProjectReport buildDemoProject(IATimeLines& control);

}  // namespace nuv::sdlhost
