// Where the demo keeps its files: a working folder per project inside the
// temporary folder, and the user's documents folder for projects saved
// without a name.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace nuv::demo {

// Reads an environment variable (empty when unset); tests pass their own.
using Environment = std::function<std::string(const char* name)>;
Environment processEnvironment();

// TMPDIR (else /tmp) / nuvtimeline-demo / a folder named after the project:
// "built-in" without a project file, else the file's name reduced to safe
// characters and a hash of its absolute path, so two projects of the same
// name keep apart.  The folders are created (owner only); empty when they
// cannot be.
std::string workingFolderFor(const std::string& projectFile, const Environment& env);

// A working folder that no other running demo uses: workingFolderFor's,
// locked (a lock file beside it) for as long as this object lives; a folder
// of this process beside it when another demo holds that one.
class WorkingFolderClaim {
public:
    WorkingFolderClaim() = default;
    WorkingFolderClaim(const std::string& projectFile, const Environment& env);
    ~WorkingFolderClaim();
    WorkingFolderClaim(const WorkingFolderClaim&) = delete;
    WorkingFolderClaim& operator=(const WorkingFolderClaim&) = delete;
    WorkingFolderClaim(WorkingFolderClaim&& other) noexcept;
    WorkingFolderClaim& operator=(WorkingFolderClaim&& other) noexcept;

    // Empty when no folder could be made.
    const std::string& folder() const { return m_folder; }
    // False when another demo held the project's folder.
    bool shared() const { return m_shared; }

private:
    std::string m_folder;
    int m_lock = -1;
    bool m_shared = false;
};

// The user's documents folder: XDG_DOCUMENTS_DIR from the user-dirs file
// ($XDG_CONFIG_HOME, else ~/.config, /user-dirs.dirs), when it names an
// existing folder; else the home folder; empty when there is none.
std::string documentsFolder(const Environment& env);

// folder/nuvtimeline-demo-YYYY-MM-DD-HHMMSS.xml for the local time, with
// -2, -3, ... added before the extension when such a file exists.
std::string datedProjectPath(const std::string& folder, std::time_t now);

}  // namespace nuv::demo
