// Objects created the way a host creates them.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <gtest/gtest.h>

namespace nuv::test {

// A new object of a registered class, asked for Iface; a failed creation
// fails the test and gives null.
template <class Iface>
ComPtr<Iface> coCreate(const CLSID& clsid)
{
    ComPtr<Iface> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, Iface::iid(), object.putVoid()), S_OK);
    return object;
}

}  // namespace nuv::test
