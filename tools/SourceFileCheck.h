// Whether a sound file a project or a user names can be used, and if not,
// why, in the words a user reads.  The check looks at the file on disk (does
// it exist, is it a readable file, does it begin like a sound or video
// container) and asks the same public audio and video file components the
// control imports through whether they can open it.  Shared by the commands
// that load projects and by `info`.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <string>

namespace nuv::tools {

enum class SourceProblem {
    kNone,
    kMissing,      // no such file (or folder on the way)
    kNotAFile,     // a folder or a device
    kUnreadable,   // exists, but cannot be opened for reading
    kNotAudio,     // does not begin like any sound or video container (text, an empty file, ...)
    kUndecodable,  // looks like a sound file, but no sound can be decoded from it
};

// The layout of a headerless input (.raw, .vox, .g721, .g723, .g726); -1 = not given.
struct HeaderlessLayout {
    LONG compressFormat = -1;
    LONG frequency = -1;
    LONG channels = -1;
    LONG bitsPerSample = -1;
};

struct SourceCheck {
    SourceProblem problem = SourceProblem::kNone;
    std::string detail;  // the system's words for kUnreadable, else empty
};

// Needs COM initialised on the calling thread.
SourceCheck checkSourceFile(const std::string& path, const HeaderlessLayout& layout = {});

// "no such file", "is not an audio file", ...: what follows the file's name.
std::string describe(const SourceCheck& check);

}  // namespace nuv::tools
