// The demo without a window: the project is drawn into a window that is
// never shown (the command-line tool's site) and written as a PNG image,
// and/or saved as a project file.
#pragma once

#include "DemoOptions.h"

namespace nuv::demo {

// Returns the process's exit status; prints the path of each file written.
int runBatch(const DemoOptions& options);

}  // namespace nuv::demo
