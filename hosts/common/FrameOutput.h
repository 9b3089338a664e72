// What the batch hosts (the render command, the demo without a window) do
// with the last frame a control presented on a BatchSite: write it as a PNG
// file.  (Waiting for the imports first is ImportWatch's.)
#pragma once

#include "BatchSite.h"

#include <nuv/NuvAudioTimeLines.h>

#include <string>

namespace nuv::hosts {

// False when there is no frame or the file cannot be written.
bool writePng(const BatchSite::Frame& frame, const std::string& path);

}  // namespace nuv::hosts
