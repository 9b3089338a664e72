// The bytes as a registry file's text.  Whatever is read must be written
// and read back to the same tree (the same text again); a refused text
// leaves the tree empty.
#include "platform/com/RegistryTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using nuv::com::RegistryKey;
    RegistryKey root;
    if (!nuv::com::parseRegistry(std::string_view(reinterpret_cast<const char*>(data), size), root)) {
        if (!root.empty())
            std::abort();
        return 0;
    }
    const std::string first = nuv::com::formatRegistry(root);
    RegistryKey again;
    if (!nuv::com::parseRegistry(first, again) || nuv::com::formatRegistry(again) != first) {
        std::fprintf(stderr, "unstable registry text:\n%s\n", first.c_str());
        std::abort();
    }
    return 0;
}
