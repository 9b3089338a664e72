// Plays the control's mixdown through SDL audio, with the move cursor
// following.  SDL's audio thread pulls the mix (ReadAudio works on the
// snapshot BeginReading took, so the user may edit meanwhile); the UI
// thread draws the cursor at the position heard.
//
// Created, started, updated and stopped on the UI thread.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace nuv::sdlhost {

class DemoPlayback {
public:
    explicit DemoPlayback(IATimeLines& control) : m_control(control) {}
    ~DemoPlayback() { stop(); }
    DemoPlayback(const DemoPlayback&) = delete;
    DemoPlayback& operator=(const DemoPlayback&) = delete;

    bool playing() const { return m_device != 0; }
    // Plays from a position; false, with the reason, when no audio device opens.
    bool start(LONG position, std::string& error);
    void stop();
    // Moves the cursor to what is heard; stops once the mix has ended.
    void update();

private:
    static void SDLCALL fill(void* self, Uint8* stream, int length);

    IATimeLines& m_control;
    SDL_AudioDeviceID m_device = 0;
    int m_channels = 2;
    LONG m_startPosition = 0;
    std::atomic<int64_t> m_framesRead{0};  // written by the audio thread only
    std::atomic<bool> m_ended{false};
};

}  // namespace nuv::sdlhost
