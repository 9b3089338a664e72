// Whether a file found at a selection's working name may stand for a
// finished working copy, so the import uses it instead of converting again.
#pragma once

#include <cstdint>
#include <filesystem>

namespace nuv::audio {

// The part of the source a working copy holds, in milliseconds as the
// selection stores it; a negative value when it is not known.
struct ExpectedCopy {
    int64_t startMSec = -1;
    int64_t endMSec = -1;
};

// True for a regular file (not a symbolic link, not a FIFO or device) that
// is a 16-bit PCM WAVE whose header sizes agree with the file (its writer
// finished it, nobody cut it since) and, when the part is known, holds the
// frames the conversion of that part writes at the file's rate: at most one
// millisecond fewer (the source may end within its last millisecond), never
// more, and fewer only when the copy reached the format's size limit.
bool isCompleteWorkingCopy(const std::filesystem::path& path, ExpectedCopy expected);

}  // namespace nuv::audio
