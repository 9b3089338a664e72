// NuvVideoFile: opens video (or any media) files and delivers their sound
// track as 16-bit PCM at its own rate, with at most two channels.
#pragma once

#include "audio/SampleConverter.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/AudioFileInterfaces.h>

#include <memory>
#include <span>

namespace nuv::audio {

class VideoFile final : public nuv::com::ComObject<VideoFile, nuv::com::DispatchImpl<VideoFile, INuvVideoFile>> {
public:
    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const nuv::com::DispatchMember<INuvVideoFile>> dispatchTable();

    VideoFile() = default;

    // ---- INuvVideoFile ----
    HRESULT OpenFile(BSTR path, LONG* streamKind, LONG* result) override;
    HRESULT CloseFile() override;
    HRESULT ReadSamples(LONG frames, SAFEARRAY** samples, LONG* result) override;
    HRESULT SeekMs(LONG milliseconds) override;
    HRESULT get_HasAudio(SHORT* hasAudio) override;
    HRESULT get_AudioChannels(LONG* channels) override;
    HRESULT get_AudioFrequency(LONG* frequency) override;
    HRESULT get_DurationMs(LONG* milliseconds) override;
    HRESULT SetInitOption(LONG option) override;

private:
    ~VideoFile() override = default;
    friend class nuv::com::ComObject<VideoFile, nuv::com::DispatchImpl<VideoFile, INuvVideoFile>>;

    std::unique_ptr<SampleConverter> m_sound;  // null for a file without sound
};

}  // namespace nuv::audio
