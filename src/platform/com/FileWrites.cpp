/*
 * Writes whole buffers to a descriptor, resuming after short or interrupted writes, and can
 * simulate a failing disk. Both public writers share writeLoop, which asks allowance before each
 * system call how many bytes may go out. The error and byte budget behind that are global to the
 * process.
 */
#include "platform/com/FileWrites.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <unistd.h>

namespace nuv::com {
namespace {

std::atomic<int> g_injectedError{0};
std::atomic<int64_t> g_bytesBeforeFailure{0};

// How many of `bytes` may be written before the injected failure; -1 when
// the failure is due now (errno is set).
ssize_t allowance(std::size_t bytes)
{
    const int error = g_injectedError.load(std::memory_order_acquire);
    if (error == 0)
        return static_cast<ssize_t>(bytes);
    // With 10 bytes left and 25 asked for, 10 are granted and the next request fails.
    int64_t left = g_bytesBeforeFailure.load();
    for (;;) {
        const int64_t take = std::min<int64_t>(left, static_cast<int64_t>(bytes));
        if (take <= 0) {
            errno = error;
            return -1;
        }
        // A failed exchange reloads left, so threads writing at once never spend the same bytes
        // twice.
        if (g_bytesBeforeFailure.compare_exchange_weak(left, left - take))
            return static_cast<ssize_t>(take);
    }
}

template <class Write>
int writeLoop(const char* data, std::size_t bytes, Write write)
{
    while (bytes > 0) {
        ssize_t allowed = allowance(bytes);
        const ssize_t written = allowed < 0 ? -1 : write(data, static_cast<std::size_t>(allowed));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress without an error would otherwise loop forever.
        if (written == 0)
            return EIO;
        data += written;
        bytes -= static_cast<std::size_t>(written);
    }
    return 0;
}

}  // namespace

int writeAll(int fd, const void* data, std::size_t bytes)
{
    return writeLoop(static_cast<const char*>(data), bytes,
                     [fd](const char* at, std::size_t n) { return ::write(fd, at, n); });
}

int writeAllAt(int fd, const void* data, std::size_t bytes, off_t offset)
{
    const char* const start = static_cast<const char*>(data);
    return writeLoop(start, bytes, [fd, start, offset](const char* at, std::size_t n) {
        // The distance from start is what has already been written, so a short write resumes at
        // the right offset.
        return ::pwrite(fd, at, n, offset + (at - start));
    });
}

void injectWriteFailure(int error, uint64_t bytesBefore)
{
    // The budget goes first: a thread that sees the new error also sees its budget.
    g_bytesBeforeFailure.store(static_cast<int64_t>(bytesBefore));
    g_injectedError.store(error, std::memory_order_release);
}

}  // namespace nuv::com
