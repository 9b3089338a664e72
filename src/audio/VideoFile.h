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
    static constexpr IID kImplementationId = {0x2B9C7D44, 0x6E05, 0x4F3A, {0x8D, 0x12, 0x47, 0xB0, 0x93, 0xC6, 0x5E, 0x21}};

    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const nuv::com::DispatchMember<INuvVideoFile>> dispatchTable();

    VideoFile() = default;

    // Fills up to out.size() / channels frames of sound; returns how many.
    size_t readInto(std::span<int16_t> out) { return m_sound ? m_sound->read(out) : 0; }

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
