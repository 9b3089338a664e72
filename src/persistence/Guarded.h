// No exception crosses the automation boundary: a persistence member runs
// its body through guarded(), which turns an allocation failure into
// E_OUTOFMEMORY and anything else into E_FAIL.
#pragma once

#include <nuv/ComTypes.h>

#include <new>
#include <stdexcept>

namespace nuv::persistence {

template <class Body>
HRESULT guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::length_error&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace nuv::persistence
