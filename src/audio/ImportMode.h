// What an import does before it opens the played file.
#pragma once

namespace nuv::audio {

enum class ImportMode { kConvertFromVideo = 1, kConvertFromAudio = 2, kOpenOnly = 3 };

}  // namespace nuv::audio
