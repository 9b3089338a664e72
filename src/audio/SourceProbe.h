// What a source file says of its sound, read cheaply enough for the UI
// thread, which probes every clip of a document it reads: a path that is no
// regular file costs one failed stat; a 16-bit PCM WAVE file is read by our
// own header reader; a headerless input by its settings; any other file by
// its container's header alone, never decoded (a lossy file's exact length
// is counted when the import opens it).  What a file said is kept by its
// identity (device, inode, size, modification time), so the clips of a
// document that share a source cost one stat each after the first; a file
// rewritten in place is read again.  Any thread.
#pragma once

#include "audio/HeaderlessFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace nuv::audio {

struct SourceFacts {
    int channels = 0;
    int32_t frequency = 0;
    int64_t durationMs = 0;  // 0: nothing to play
};

// Nothing when no reader of ours opens the file.
std::optional<SourceFacts> probeSource(const std::string& path, const HeaderlessSettings& headerless);

// True when path names a regular file (one stat).
bool isRegularFile(const std::string& path);

}  // namespace nuv::audio
