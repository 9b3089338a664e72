#include "DemoPlayback.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nuv::sdlhost {

bool DemoPlayback::start(LONG position, std::string& error)
{
    stop();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // A position is one frame of the mix: the device runs at the control's frame rate.
    double rate = 48000;
    m_control.get_RecalcFramerate(&rate);
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(std::clamp(std::lround(rate), 8000L, 192000L));
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(m_channels);
    wanted.samples = 1024;
    wanted.callback = &DemoPlayback::fill;
    wanted.userdata = this;
    if (FAILED(m_control.BeginReading(static_cast<SHORT>(m_channels))) || FAILED(m_control.Seek(position))) {
        error = "the control gives no mixdown";
        return false;
    }
    m_startPosition = position;
    m_framesRead = 0;
    m_ended = false;
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);  // SDL converts what the device lacks
    if (m_device == 0) {
        error = SDL_GetError();
        m_control.EndReading();
        return false;
    }
    m_control.BeginMoveCursor();
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void DemoPlayback::stop()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);  // waits for the callback to return
    m_device = 0;
    m_control.EndReading();
    m_control.EndMoveCursor();
}

void DemoPlayback::update()
{
    if (m_device == 0)
        return;
    // The cursor shows what has been handed to the device; its buffer of
    // 1024 frames is the lag (about 20 ms).
    const int64_t position = std::min<int64_t>(m_startPosition + m_framesRead.load(), INT32_MAX);
    m_control.DrawMoveCursor(static_cast<LONG>(position));
    if (m_ended)
        stop();
}

// On SDL's audio thread.
void SDLCALL DemoPlayback::fill(void* self, Uint8* stream, int length)
{
    auto& playback = *static_cast<DemoPlayback*>(self);
    std::memset(stream, 0, static_cast<size_t>(length));
    const int frameBytes = playback.m_channels * 2;
    int frames = length / frameBytes;
    Uint8* out = stream;
    while (frames > 0 && !playback.m_ended) {
        SAFEARRAY* block = nullptr;
        if (FAILED(playback.m_control.ReadAudio(frames, &block)) || !block) {
            playback.m_ended = true;  // MaxPos reached (or nothing to mix)
            break;
        }
        LONG upper = -1;
        SafeArrayGetUBound(block, 1, &upper);
        void* data = nullptr;
        const int values = std::min(upper + 1, frames * playback.m_channels);
        const int got = values / playback.m_channels;
        if (got > 0 && SUCCEEDED(SafeArrayAccessData(block, &data))) {
            std::memcpy(out, data, static_cast<size_t>(got) * frameBytes);
            SafeArrayUnaccessData(block);
        }
        SafeArrayDestroy(block);
        if (got <= 0) {
            playback.m_ended = true;
            break;
        }
        out += static_cast<size_t>(got) * frameBytes;
        frames -= got;
        playback.m_framesRead += got;
    }
}

}  // namespace nuv::sdlhost
