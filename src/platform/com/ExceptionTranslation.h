// No exception crosses the component boundary. Every entry point a host or a
// sink can reach ends in
//
//     try { ... } catch (...) { return nuv::com::translateException(); }
//
// which names the exception in flight as an HRESULT: a failed allocation (or a
// container asked to grow past what can exist) is E_OUTOFMEMORY, anything else
// is E_FAIL. guardedCall() wraps a body returning HRESULT in exactly that.
#pragma once

#include <nuv/ComTypes.h>

#include <exception>
#include <new>
#include <stdexcept>

namespace nuv::com {

// Only valid inside a catch handler: classifies the exception being handled.
inline HRESULT translateException() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::length_error&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

template <class Body>
HRESULT guardedCall(Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return translateException();
    }
}

}  // namespace nuv::com
