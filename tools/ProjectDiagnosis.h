// What stands between a project and the sound or picture a user expects:
// clips whose files cannot be used, lines that are not mixed, a mix with
// nothing to hear.  Built from what a host can observe (each clip's file name
// and span, the lines' Checked and Enabled, the message boxes the control
// showed, the files themselves) and printed the same way by every command
// that loads a project.
#pragma once

#include "BatchSite.h"
#include "SourceFileCheck.h"

#include <nuv/NuvAudioTimeLines.h>

#include <cstdio>
#include <string>
#include <vector>

namespace nuv::tools {

struct ClipProblem {
    LONG line = 0;       // from 0
    LONG selection = 0;  // from 0
    std::string fileName;
    SourceCheck check;
};

struct LineState {
    LONG index = 0;
    std::string caption;
    bool checked = false;
    bool enabled = false;
    LONG clips = 0;
    LONG usableClips = 0;  // clips whose sound file can be used
    bool plays() const { return checked && enabled; }
};

struct ProjectDiagnosis {
    std::vector<LineState> lines;
    std::vector<ClipProblem> problems;
    std::vector<hosts::BatchSite::Message> criticalErrors;
    // The end of the last clip of a line that plays (checked and enabled), of
    // any line, or -1 when there is no such clip.
    LONG playingEnd = -1;
    LONG anyEnd = -1;

    // A named file could not be used, or the control reported an error.
    bool failed() const { return !problems.empty() || !criticalErrors.empty(); }
    // A line that plays holds a clip with a usable sound file.
    bool audible() const;
    // Why nothing would be heard; empty when something would.
    std::string silenceReason() const;
};

// Needs COM initialised on the calling thread.
ProjectDiagnosis diagnoseProject(IATimeLines& control, const hosts::BatchSite& site);

// One line on stderr per problem, per line that is not mixed, per error the
// control reported: "nuvtimeline COMMAND: ...".
void printDiagnosis(std::FILE* out, const char* command, const ProjectDiagnosis& diagnosis);

}  // namespace nuv::tools
