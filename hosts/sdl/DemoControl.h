// The control as the demo holds it: created through the class table, given
// its project (a file or the built-in one), with helpers the demo's modes share.
#pragma once

#include "DemoOptions.h"
#include "DemoProject.h"

#include <nuv/NuvAudioTimeLines.h>

#include <string>

namespace nuv::sdlhost {

struct DemoControl {
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;
    // Clips of the built-in project waiting for their sources to open.
    std::vector<SpanAfterImport> spansAfterImport;

    // Null members and a message on stderr when the control cannot be created.
    static DemoControl create();
    explicit operator bool() const { return control && inPlace; }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Loads the project file, or builds the built-in project when there is
    // none; false (with a message on stderr) when the file cannot be read.
    // Then adds a clip on a new line for each --add file.
    bool loadProject(const DemoOptions& options);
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

}  // namespace nuv::sdlhost
