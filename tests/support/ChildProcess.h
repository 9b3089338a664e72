// Runs a piece of a test in a child process, so that a fault that would hang
// the test (an open that waits for ever) or eat the machine's memory fails it
// instead: the child is killed at its deadline, and may be given a ceiling on
// its address space.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace nuv::test {

struct ChildOutcome {
    bool timedOut = false;
    bool exited = false;  // false: killed by a signal (or the deadline)
    int code = -1;        // the exit code when exited

    bool succeeded() const { return exited && code == 0; }
};

// True in builds whose sanitizer reserves address space up front, where an
// address-space ceiling cannot be set.
constexpr bool kAddressSpaceIsReserved =
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// The address space the process holds now, in bytes.
inline size_t addressSpaceInUse()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs body in a child; its return value is the exit code (an exception
// exits with 100).  extraAddressSpace > 0 limits the child to what it holds
// now plus that many bytes.
inline ChildOutcome runInChild(const std::function<int()>& body, std::chrono::milliseconds deadline,
                               size_t extraAddressSpace = 0)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (extraAddressSpace > 0) {
            const rlim_t limit = addressSpaceInUse() + extraAddressSpace;
            const rlimit ceiling{limit, limit};
            ::setrlimit(RLIMIT_AS, &ceiling);
        }
        int code = 100;
        try {
            code = body();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    ChildOutcome outcome;
    if (child < 0)
        return outcome;
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            break;
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            outcome.timedOut = true;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exited = WIFEXITED(status);
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace nuv::test
