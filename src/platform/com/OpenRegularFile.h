// Opening, for reading, a file that a caller, a host or a document names:
// only a regular file is opened, and the open never waits.
#pragma once

#include <filesystem>
#include <sys/stat.h>

namespace nuv::com {

// A read-only descriptor (close-on-exec) on path when it names a regular
// file (a symbolic link counts as what it leads to), else -1 with errno set:
// from stat or open, or EPERM for a FIFO, a device, a socket or a folder.
// Nothing but a regular file is opened at all, and the open itself is
// O_NONBLOCK | O_NOCTTY (a FIFO swapped in between the checks does not wait
// for a writer and no terminal becomes ours); the type is checked again on
// the open descriptor, which must be the file first looked at, and the
// descriptor is handed back blocking.  *status, when given, receives the
// open file's fstat.
int openRegularFile(const std::filesystem::path& path, struct stat* status = nullptr);

}  // namespace nuv::com
