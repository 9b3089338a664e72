// The text of a project file as `nuvtimeline project` writes it: the
// control's document (Lines, Items, Effect, Selections, Selection) with
// every value a first project needs spelt out.  docs/project-format.md
// describes the format.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <string>
#include <vector>

namespace nuv::tools {

struct ProjectDocument {
    struct Clip {
        std::string fileName;     // as the control will open it
        std::string outFileName;  // working file name, unique in the project
        LONG start = 0;
        LONG end = 0;
        LONG samples = 0;
        LONG startMSec = 0;
        LONG endMSec = 0;
        SHORT channels = 2;
    };
    struct Line {
        std::string caption;
        Clip clip;
    };

    LONG frameRate = 48000;
    std::vector<Line> lines;

    // The document: MinPos 0, MaxPos and the view at the end of the longest clip.
    std::string text() const;
};

}  // namespace nuv::tools
