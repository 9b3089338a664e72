// Shared by the document fuzzers: the bytes as the text of an XML string,
// and the check that a document read back and written again is stable.
#pragma once

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace nuv::fuzz {

inline Bstr textOf(const uint8_t* data, size_t size)
{
    return Bstr(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Whatever was read, writing it, reading that and writing again must give
// the same text: a difference means a stored value does not survive.
inline void requireStable(const Bstr& first, const Bstr& second)
{
    if (first.utf8() == second.utf8())
        return;
    std::fprintf(stderr, "unstable document\nfirst:  %s\nsecond: %s\n", first.utf8().c_str(), second.utf8().c_str());
    std::abort();
}

inline ComPtr<IATimeLines> newControl()
{
    ComPtr<IATimeLines> control;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
    if (!control)
        std::abort();
    return control;
}

}  // namespace nuv::fuzz
