// A control on a batch site with a project loaded into it: what the render
// and mix commands start from.  The import watch is set up before the
// project is loaded, so that waiting sees every import the load starts.
#pragma once

#include "BatchSite.h"
#include "ImportWatch.h"

#include <nuv/NuvAudioTimeLines.h>

#include <memory>
#include <string>

namespace nuv::tools {

class ProjectSession {
public:
    // A control of that client size; null (with a message naming the
    // command) when the control cannot be created.  COM must be initialised.
    static std::unique_ptr<ProjectSession> create(const char* command, SIZE clientSize);
    ~ProjectSession();
    ProjectSession(const ProjectSession&) = delete;
    ProjectSession& operator=(const ProjectSession&) = delete;

    // Loads the project file; false (with a message) when it cannot be read.
    bool load(const std::string& path);
    // Waits for the imports the load started; false (with a message) when
    // they did not finish in time.
    bool waitForImports();
    // The control draws a frame into the site.
    void paint();

    IATimeLines& control() { return *m_control; }
    hosts::BatchSite& site() { return m_site; }

private:
    ProjectSession(const char* command, SIZE clientSize, ComPtr<IATimeLines> control, ComPtr<INuvInPlaceControl> inPlace);

    const char* m_command;
    ComPtr<IATimeLines> m_control;
    ComPtr<INuvInPlaceControl> m_inPlace;
    hosts::BatchSite m_site;
    std::unique_ptr<hosts::ImportWatch> m_imports;
};

}  // namespace nuv::tools
