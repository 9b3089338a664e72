// Playback through SDL's default audio device.  SDL calls the callback on
// its audio thread; the callback only copies frames out of the feed (never
// a control member, never a lock) and plays silence where the feed has
// not caught up.
#pragma once

#include "AudioOutput.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>

namespace nuv::sdlhost {

using demo::AudioOutput;
using demo::MixFeed;

class SdlAudioOutput final : public AudioOutput {
public:
    // 16-bit frames at frameRate; SDL converts to what the device takes.
    // Null, with SDL's reason in error, when there is no device to open.
    static std::unique_ptr<SdlAudioOutput> open(int frameRate, int channels, std::string& error);
    ~SdlAudioOutput() override;

    void start(MixFeed& feed) override;
    void stop() override;
    LONG latencyFrames() const override { return m_bufferFrames; }

private:
    SdlAudioOutput() = default;
    static void SDLCALL fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID m_device = 0;
    int m_channels = 0;
    LONG m_bufferFrames = 0;
    std::atomic<MixFeed*> m_feed{nullptr};
};

}  // namespace nuv::sdlhost
