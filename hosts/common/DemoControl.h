// The control as the demo holds it: created through the class table, given
// its project (a file or the built-in one), with helpers the demo's modes share.
#pragma once

#include "DemoFolders.h"
#include "DemoOptions.h"
#include "DemoProject.h"
#include "VideoThumbnails.h"

#include <nuv/NuvAudioTimeLines.h>

#include <functional>
#include <cstdio>
#include <string>

namespace nuv::demo {

struct DemoControl {
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;
    // Clips of the built-in project waiting for their sources to open.
    std::vector<SpanAfterImport> spansAfterImport;
    // The video clips' pictures, which documents do not carry.
    VideoThumbnails thumbnails;
    // Where the imports of this run put their working files; empty folder:
    // the control's own default.
    WorkingFolderClaim workingFolder;
    // Tells the user about a problem ("'x.wav' cannot be opened as a sound");
    // standard error unless the host says otherwise.
    std::function<void(const std::string&)> report = [](const std::string& text) {
        std::fprintf(stderr, "nuvtimeline-demo: %s\n", text.c_str());
    };

    // Null members and a message on stderr when the control cannot be created.
    static DemoControl create();
    explicit operator bool() const { return control && inPlace; }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Loads the project file, or builds the built-in project when there is
    // none; false (with a report) when the file cannot be read.  Then adds a
    // clip on a new line for each --add file.  New working files go to the
    // project's own folder (workingFolderFor).
    bool loadProject(const DemoOptions& options);
    // Deletes the working files of the project's folder that no clip uses
    // (the demo calls it when it quits).
    void clearUnusedWorkingFiles() const;
    // Saves the project as a control document; false on failure.
    bool saveProject(const std::string& path) const;

private:
    bool loadProjectFile(const DemoOptions& options);
};

// The view and layout the demo reports in its state file, one "key value"
// a line (written after the first frame and whenever it changes).
std::string describeView(IATimeLines& control, SIZE clientSize, bool playing);

// Writes text to path through a temporary file renamed over it, so a reader
// never sees half a file.
bool writeFileAtomically(const std::string& path, const std::string& text);

}  // namespace nuv::demo
