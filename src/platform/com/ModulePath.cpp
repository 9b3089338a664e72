/*
 * Asks the loader which module contains modulePath itself and makes that file name absolute,
 * falling back to the name as the loader gave it.
 */
#include "platform/com/ModulePath.h"

#include <dlfcn.h>

namespace nuv::com {

std::filesystem::path modulePath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&modulePath), &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::filesystem::path(info.dli_fname) : path;
}

}  // namespace nuv::com
