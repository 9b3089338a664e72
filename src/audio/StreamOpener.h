// Chooses how a file is decoded: a headerless input by its extension and
// settings, our own WAVE files by their reader, everything else by the demuxer.
#pragma once

#include "audio/DecodedStream.h"
#include "audio/HeaderlessFormat.h"

#include <memory>
#include <string>

namespace nuv::audio {

enum class OpenKind { kAny, kOwnWavOnly };

// Null when the file cannot be decoded (missing, empty, not audio, no
// sound track, or corrupt from its first packet on).
std::unique_ptr<DecodedStream> openDecodedStream(const std::string& path, OpenKind kind,
                                                 const HeaderlessSettings& headerless);

}  // namespace nuv::audio
