// The sound files of the built-in demo project, shipped in hosts/sdl/media:
// a drum loop, a bass line and a pad at 44.1 kHz.
#pragma once

#include <string>

namespace nuv::demo {

struct DemoSounds {
    std::string drums;  // 2 s, mono FLAC: one bar that the demo loops
    std::string bass;   // 4 s, mono FLAC
    std::string pad;    // 6 s, stereo Ogg Vorbis
};

inline constexpr int kDemoSampleRate = 44100;

// The files in the media folder beside the executable, else in the source
// tree the demo was built from.  A name is empty when its file is in
// neither; folders lists where they were looked for.
DemoSounds findDemoSounds(std::string& folders);

}  // namespace nuv::demo
