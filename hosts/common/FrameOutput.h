// What the batch hosts (the render command, the demo without a window) do
// with a control on a BatchSite: wait for its background imports, then write
// its last frame as a PNG file.
#pragma once

#include "BatchSite.h"

#include <nuv/NuvAudioTimeLines.h>

#include <string>

namespace nuv::hosts {

// Selections with sound files import in the background; this returns once
// they are done, or after a minute.  Percent is recomputed by the progress
// ticks (every 50 ms while imports run) and is 100 without imports, so it is
// read only after the first ticks could have come.
void waitForImports(IATimeLines& control, BatchSite& site);

// False when there is no frame or the file cannot be written.
bool writePng(const BatchSite::Frame& frame, const std::string& path);

}  // namespace nuv::hosts
