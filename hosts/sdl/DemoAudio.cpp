/*
 * Synthesises three short sounds and writes them as 16-bit PCM WAVE files into a per-user folder
 * under the temporary directory. A folder check comes first, and if it fails nothing is written.
 * Each sound is a function of frame and channel that the WAVE writer calls in file order, so a
 * generator may carry state from one call to the next. A path is returned only once its file is
 * completely written, so one failed sound leaves its own name empty and not the others.
 */
#include "DemoAudio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace nuv::sdlhost {
namespace {

// The user's own folder for the demo's sounds, or empty.
std::string privateFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp && *tmp) ? tmp : "/tmp";
    folder += "/nuvtimeline-demo-" + std::to_string(getuid());
    // The result is ignored because the folder may be there from an earlier run; the lstat below
    // decides, and it looks at a link itself and not at its target.
    mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return {};
    return folder;
}

// Low byte first, as WAVE requires, whatever the byte order of the machine.
void put16(std::FILE* f, uint16_t v) { std::fputc(v & 0xFF, f), std::fputc(v >> 8, f); }
void put32(std::FILE* f, uint32_t v) { put16(f, v & 0xFFFF), put16(f, v >> 16); }

// sample(frame, channel) gives a value in -1 ... 1.
bool writeWave(const std::string& path, int channels, int frames, const std::function<double(int, int)>& sample)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * channels * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The 36 are the bytes after this field and before the samples: 4 for WAVE, 8 + 16 for the fmt
    // chunk, 8 for the data header. The drums have 88200 mono frames, so 176400 data bytes and
    // 176436 here.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, static_cast<uint16_t>(channels));
    put32(f, kDemoSampleRate);
    put32(f, kDemoSampleRate * channels * 2);
    put16(f, static_cast<uint16_t>(channels * 2));
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    // Channels are interleaved within a frame. A value of -1.0 becomes -30000, stored as its two's
    // complement 35536; values beyond the range are clamped first, so the conversion to 16 bits
    // cannot overflow.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(sample(i, c), -1.0, 1.0) * 30000))));
    const bool ok = std::ferror(f) == 0;
    // Closing comes first in the condition so that the file is closed even after a write error; it
    // also flushes, so a full disk may show only here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

DemoSounds writeDemoSounds()
{
    DemoSounds sounds;
    const std::string folder = privateFolder();
    if (folder.empty())
        return sounds;
    const double rate = kDemoSampleRate;
    const auto tone = [rate](double hz, int i) { return std::sin(2 * M_PI * hz * i / rate); };

    // Kicks on the beat, a noisy hat between them (120 beats a minute).
    const std::string drums = folder + "/drums.wav";
    uint32_t noise = 12345;
    if (writeWave(drums, 1, 2 * kDemoSampleRate, [&](int i, int) {
            // Seconds since the last kick, 0 to 0.5. The factor on the sine falls from 170 towards
            // 50, which gives the dropping pitch.
            const double beat = std::fmod(i / rate, 0.5);
            const double kick = std::exp(-beat * 18) * std::sin(2 * M_PI * (50 + 120 * std::exp(-beat * 30)) * beat);
            noise = noise * 1664525u + 1013904223u;
            // Shifted by a quarter second, so the hat starts at 0.25 s, 0.75 s and so on.
            const double offBeat = std::fmod(i / rate + 0.25, 0.5);
            // The top 24 bits of the noise, divided by 2^24, are mapped from 0 ... 1 to -1 ... 1.
            const double hat = std::exp(-offBeat * 60) * ((noise >> 8) / double(1 << 24) * 2 - 1) * 0.35;
            return 0.8 * kick + hat;
        }))
        sounds.drums = drums;

    // A bass line of four notes, one a second.
    const std::string bass = folder + "/bass.wav";
    const double notes[] = {55.0, 65.41, 73.42, 49.0};
    if (writeWave(bass, 1, 4 * kDemoSampleRate, [&](int i, int) {
            const double t = i / rate;
            // One note a second: at 2.5 s the index is 2, so 73.42 Hz.
            const double hz = notes[static_cast<int>(t) % 4];
            const double pluck = std::exp(-std::fmod(t, 1.0) * 3);
            return pluck * (0.6 * tone(hz, i) + 0.25 * tone(2 * hz, i) + 0.1 * tone(3 * hz, i));
        }))
        sounds.bass = bass;

    // A slow chord swelling in and out, the two channels slightly apart.
    const std::string pad = folder + "/pad.wav";
    if (writeWave(pad, 2, 6 * kDemoSampleRate, [&](int i, int channel) {
            const double t = i / rate;
            // Silent at 0 s, full at 3 s and silent again at 6 s, so the file's ends meet without
            // a click.
            const double swell = 0.5 - 0.5 * std::cos(2 * M_PI * t / 6.0);
            const double detune = channel ? 1.003 : 0.997;
            return swell * 0.3 * (tone(220 * detune, i) + tone(277.18 * detune, i) + tone(329.63 * detune, i));
        }))
        sounds.pad = pad;
    return sounds;
}

}  // namespace nuv::sdlhost
