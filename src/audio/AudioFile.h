// NuvAudioFile2: reads any audio file the decoder knows (and headerless
// inputs configured by the Set...Format calls) as 16-bit PCM at a requested
// rate and channel count, and writes 16-bit PCM WAVE files.
//
// One object is used by one thread at a time; the import hands a component
// it opened over to the UI thread only after it has stopped using it.
#pragma once

#include "audio/HeaderlessFormat.h"
#include "audio/SampleConverter.h"
#include "audio/WavFile.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

#include <nuv/AudioFileInterfaces.h>

#include <memory>
#include <span>

namespace nuv::audio {

class AudioFile final : public nuv::com::ComObject<AudioFile, nuv::com::DispatchImpl<AudioFile, INuvAudioFile2>> {
public:
    static constexpr IID kImplementationId = {0x2B9C7D43, 0x6E05, 0x4F3A, {0x8D, 0x12, 0x47, 0xB0, 0x93, 0xC6, 0x5E, 0x21}};
    // Reads above this many frames per call are delivered in part.
    static constexpr LONG kMaxFramesPerRead = 1 << 22;

    static HRESULT CreateInstance(REFIID riid, void** ppv);
    static std::span<const nuv::com::DispatchMember<INuvAudioFile2>> dispatchTable();

    AudioFile() = default;

    // Opens a reader on an already decoded track (tests and the fuzz target
    // read bytes in memory this way); the same as a successful OpenFile.
    void openStream(std::unique_ptr<DecodedStream> stream);
    // Reads up to frames frames into out (appended), as ReadSamples does.
    int64_t readFrames(int64_t frames, std::vector<int16_t>& out);
    // Fills up to out.size() / channels frames at the output format; returns how many.
    size_t readInto(std::span<int16_t> out);
    // Appends interleaved frames to the file being written, as WriteSamples
    // does; returns its result code.
    LONG writeFrames(std::span<const int16_t> values);
    // Drops the file being written: its name keeps what it held (a copy
    // that was stopped or cut short never takes the name).
    void abandonWrite() { m_writer.abandon(); }
    // The errno of the writer's last failure: ENOSPC for a full disk, EFBIG
    // when the file reached the size limit of the format.
    int writeError() const { return m_writer.lastError(); }
    bool isReading() const { return m_reader != nullptr; }

    // ---- INuvAudioFile2 ----
    HRESULT OpenFile(BSTR path, LONG kind, LONG flag, LONG* result) override;
    HRESULT CloseFile() override;
    HRESULT CreateFile(BSTR path, LONG kind, LONG* result) override;
    HRESULT WriteSamples(SAFEARRAY** samples, LONG* result) override;
    HRESULT ReadSamples(LONG frames, SAFEARRAY** samples, LONG* result) override;
    HRESULT SetReadPosition(LONG position, LONG mode, LONG* newPosition) override;
    HRESULT SetOutputFormat(LONG frequency, SHORT channels) override;
    HRESULT SetWriteFormat(LONG frequency, SHORT channels, SHORT bitsPerSample) override;
    HRESULT SetRawFormat(LONG compressFormat, LONG frequency, LONG channels, LONG bitsPerSample) override;
    HRESULT SetStoreFrequency(LONG frequency) override;
    HRESULT SetVoxFormat(LONG frequency) override;
    HRESULT SetG721Format(LONG frequency) override;
    HRESULT SetG723Format(LONG frequency, LONG bitsPerSample) override;
    HRESULT SetG726Format(LONG frequency, LONG bitsPerSample) override;
    HRESULT get_Length(LONG* frames) override;
    HRESULT get_DurationMs(LONG* milliseconds) override;
    HRESULT get_Status(LONG* status) override;
    HRESULT get_Channels(SHORT* channels) override;
    HRESULT get_Frequency(LONG* frequency) override;
    HRESULT SetInitOption(VARIANT_BOOL option) override;
    HRESULT get_FormatName(BSTR* name) override;

private:
    ~AudioFile() override = default;
    friend class nuv::com::ComObject<AudioFile, nuv::com::DispatchImpl<AudioFile, INuvAudioFile2>>;

    std::unique_ptr<SampleConverter> m_reader;
    WavWriter m_writer;
    HeaderlessSettings m_headerless;
    LONG m_status = 0;
    // SetOutputFormat: on a reader the delivered format, on a writer the
    // format of the arrays; 0 for the file's own.
    LONG m_outputRate = 0;
    SHORT m_outputChannels = 0;
    LONG m_writeRate = 0;
    SHORT m_writeChannels = 0;
    LONG m_storeRate = 0;  // rate recorded in the next created file; 0 for the write rate
};

// Converts a 64-bit count to LONG, saturating.
LONG saturateToLong(int64_t value);

}  // namespace nuv::audio
