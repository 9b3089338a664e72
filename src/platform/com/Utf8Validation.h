// Checking text that comes from outside (files, streams) before it is converted.
#pragma once

#include <string_view>

namespace nuv::com {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool isWellFormedUtf8(std::string_view text);

}  // namespace nuv::com
