// The demo in an SDL window: the control on an SdlSite, SDL's events
// turned into window messages, and a few host keys and the wheel driving
// the view through the automation interfaces.
#pragma once

#include "DemoOptions.h"

#include <string>

namespace nuv::sdlhost {

using demo::DemoOptions;

// The exit status, or -1 with the reason in error when no window could be
// opened (SDL's video cannot start, no display).
int runWindow(const DemoOptions& options, std::string& error);

}  // namespace nuv::sdlhost
