/*
 * Plays a MixFeed from SDL's audio callback. open creates the object before the device, because
 * its address is handed to SDL as the callback's data; start then publishes the feed and unpauses
 * the device, and stop pauses it and withdraws the feed. The atomic m_feed is what the UI thread
 * and the callback share, and null stands for silence.
 */
#include "SdlAudioOutput.h"

#include "MixFeed.h"

#include <cstring>

namespace nuv::sdlhost {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int frameRate, int channels, std::string& error)
{
    // Counted by SDL: every output holds the subsystem until it is destroyed.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput);
    SDL_AudioSpec wanted{};
    wanted.freq = frameRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    output->m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    // With m_device 0 the destructor releases nothing, so the hold on the subsystem is given back
    // here, after the error text has been copied.
    if (output->m_device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->m_channels = channels;
    output->m_bufferFrames = obtained.samples;
    return output;
}

SdlAudioOutput::~SdlAudioOutput()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);  // waits for the callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::start(MixFeed& feed)
{
    // Stored before the device is unpaused, so the first callback already finds the feed.
    m_feed.store(&feed);
    SDL_PauseAudioDevice(m_device, 0);
}

void SdlAudioOutput::stop()
{
    SDL_PauseAudioDevice(m_device, 1);
    // Taking the device's lock waits for a callback that is running now;
    // the next one finds no feed.
    SDL_LockAudioDevice(m_device);
    m_feed.store(nullptr);
    SDL_UnlockAudioDevice(m_device);
}

void SDLCALL SdlAudioOutput::fill(void* self, Uint8* stream, int length)
{
    auto& output = *static_cast<SdlAudioOutput*>(self);
    const size_t frameBytes = static_cast<size_t>(output.m_channels) * sizeof(int16_t);
    const size_t frames = static_cast<size_t>(length) / frameBytes;
    MixFeed* feed = output.m_feed.load();
    const size_t got = feed ? feed->pull(reinterpret_cast<int16_t*>(stream), frames) : 0;
    // Everything behind the pulled frames is zeroed: if 1000 of 1024 stereo frames came, bytes
    // 4000 to 4095 become silence. Without a feed that is the whole buffer.
    std::memset(stream + got * frameBytes, 0, static_cast<size_t>(length) - got * frameBytes);
}

}  // namespace nuv::sdlhost
