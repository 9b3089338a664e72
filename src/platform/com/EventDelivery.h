// One call of an event sink, as a connection point's source makes it.
#pragma once

#include <nuv/ComInterfaces.h>

#include <span>

namespace nuv::com {

// Invokes the sink's method `id` with the arguments in rgvarg order (the
// last argument first).  The sink gets its own copy of the arguments as
// built (objects referenced for the call), and every copy is cleared after
// the call, whatever the sink left in it (a sink may clear an argument and
// put its own value there; one that overwrites an object argument without
// clearing it keeps that object's reference); by-reference arguments still
// point at the caller's values.  Whatever the sink throws is caught: std::bad_alloc
// is E_OUTOFMEMORY, anything else E_FAIL.  A failure becomes the thread's
// error information (from the sink's EXCEPINFO) and is returned.
HRESULT invokeSink(IDispatch* sink, DISPID id, std::span<const VARIANT> arguments) noexcept;

}  // namespace nuv::com
