// The one place where the library's own files are written: working copies,
// peak files, documents, the registry file and file streams.  Every write
// goes through here, so a test can make the disk run full (or fail in any
// other way) after a given number of bytes, on every writing path at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

namespace nuv::com {

// Writes all bytes at the descriptor's position.  0, or the errno of the
// failure (EINTR is retried).
int writeAll(int fd, const void* data, std::size_t bytes);
// The same at an offset (pwrite), leaving the position alone.
int writeAllAt(int fd, const void* data, std::size_t bytes, off_t offset);

// Tests: after `bytesBefore` more bytes have been written, every write fails
// with `error` (ENOSPC for a full disk).  An error of 0 ends the failure.
void injectWriteFailure(int error, uint64_t bytesBefore = 0);

}  // namespace nuv::com
