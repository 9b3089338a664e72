// Sound files for the built-in demo project, generated so the demo needs no
// files of its own: a drum loop, a bass line and a pad, 16-bit PCM WAVE.
#pragma once

#include <string>

namespace nuv::sdlhost {

struct DemoSounds {
    std::string drums;  // 2 s, mono: a beat that the demo loops
    std::string bass;   // 4 s, mono
    std::string pad;    // 6 s, stereo
};

inline constexpr int kDemoSampleRate = 44100;

// Writes the files into a private folder of the user's temporary folder
// (created 0700; one that is a link or not the user's is not used).  Empty
// names when they cannot be written.
DemoSounds writeDemoSounds();

}  // namespace nuv::sdlhost
