// `nuvtimeline render PROJECT.xml OUT.png [--size WxH]`: loads a control
// project file into a control of that size (800 x 400 by default) and
// writes the frame it presents as a PNG file.
#pragma once

#include <cstdio>

namespace nuv::tools {

int runRender(int argc, char** argv, std::FILE* err);

}  // namespace nuv::tools
