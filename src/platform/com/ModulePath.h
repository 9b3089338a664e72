// Where this library was loaded from.
#pragma once

#include <filesystem>

namespace nuv::com {

// The absolute path of the shared object (or program) holding this code;
// empty when the loader cannot tell.
std::filesystem::path modulePath();

}  // namespace nuv::com
