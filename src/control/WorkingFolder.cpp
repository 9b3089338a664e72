#include "control/WorkingFolder.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace nuv::control {
namespace {

// Whether path is, or has now been made, a directory of this user's own.
bool usableFolder(const std::string& path)
{
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return false;
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        // Checked again: another process may have made the name meanwhile.
        if (::lstat(path.c_str(), &status) != 0)
            return false;
    }
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

}  // namespace

std::string workingFolderIn(const std::string& tmp)
{
    std::string base = tmp.empty() ? "/tmp" : tmp;
    if (base.back() != '/')
        base += '/';
    const std::string shared = base + "NuvTest";
    if (usableFolder(shared))
        return shared;
    const std::string own = shared + "-" + std::to_string(::geteuid());
    if (usableFolder(own))
        return own;
    return {};
}

std::string defaultWorkingFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return workingFolderIn(tmp && *tmp ? tmp : "/tmp");
}

}  // namespace nuv::control
