// `nuvtimeline demo`: builds a small timeline through the automation
// interfaces, prints the events it raises, and prints the control's state.
#pragma once

#include <cstdio>

namespace nuv::tools {

int runDemo(std::FILE* out);

}  // namespace nuv::tools
