// The folder for working files when the host sets none.
//
// The default is <tmp>/NuvTest (tmp: $TMPDIR, else /tmp), created private
// (0700).  On a shared temporary folder another user may have made that
// name first, or put a link there: a folder is used only when it is a real
// directory (not a symbolic link) owned by this user.  Otherwise
// <tmp>/NuvTest-<uid> is tried under the same checks.
#pragma once

#include <string>

namespace nuv::control {

// The default working folder, created when missing; empty when neither
// name can be used.
std::string defaultWorkingFolder();

// The same inside the given temporary folder.
std::string workingFolderIn(const std::string& tmp);

}  // namespace nuv::control
