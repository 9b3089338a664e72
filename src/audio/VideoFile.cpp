/*
 * Gives COM callers the sound track of a media file as blocks of 16-bit samples. OpenFile wraps
 * the demuxed stream in a SampleConverter, whose position ReadSamples and SeekMs then move, while
 * the property getters describe the source stream. Without a sound track m_sound stays null, and
 * the getters answer zero or false.
 */
#include "audio/VideoFile.h"

#include "audio/AudioFile.h"
#include "audio/DemuxedStream.h"

#include "platform/com/OutValue.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>
#include <cstring>

namespace nuv::audio {
namespace {

const nuv::com::DispatchMember<INuvVideoFile> kMembers[] = {
    NUV_DISP_METHOD(1, INuvVideoFile, OpenFile),
    NUV_DISP_METHOD(2, INuvVideoFile, CloseFile),
    NUV_DISP_METHOD(3, INuvVideoFile, ReadSamples),
    NUV_DISP_METHOD(4, INuvVideoFile, SeekMs),
    NUV_DISP_GET(5, INuvVideoFile, HasAudio, VT_BOOL),
    NUV_DISP_GET(6, INuvVideoFile, AudioChannels),
    NUV_DISP_GET(7, INuvVideoFile, AudioFrequency),
    NUV_DISP_GET(8, INuvVideoFile, DurationMs),
    NUV_DISP_METHOD(9, INuvVideoFile, SetInitOption),
};

}  // namespace

HRESULT VideoFile::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

std::span<const nuv::com::DispatchMember<INuvVideoFile>> VideoFile::dispatchTable() { return kMembers; }

HRESULT VideoFile::OpenFile(BSTR path, LONG* streamKind, LONG* result)
{
    if (!streamKind || !result)
        return E_POINTER;
    // The old sound goes before the new file is tried, so a failed open leaves nothing open.
    CloseFile();
    // SysStringLen is 0 for a null BSTR, so a null path becomes an empty string.
    const std::string file = Utf8FromUtf16(std::u16string(path ? path : u"", SysStringLen(path)));
    *streamKind = 0;
    *result = NUV_FILE_CANNOT_OPEN;
    if (std::unique_ptr<DemuxedStream> stream = DemuxedStream::openFile(file)) {
        *streamKind = stream->hasVideo() ? NUV_VIDEO_WITH_SOUND : NUV_SOUND_ONLY;
        // Read before the stream is moved away: six channels become 2, mono stays 1.
        const int channels = std::min(stream->channels(), 2);
        m_sound = std::make_unique<SampleConverter>(std::move(stream));
        // Passing the current rate back changes only the channel count, so nothing is resampled.
        m_sound->setOutput(m_sound->outputRate(), channels);
        *result = NUV_FILE_OK;
    } else if (DemuxedStream::fileHasVideo(file)) {
        *streamKind = NUV_VIDEO_SILENT;
        *result = NUV_FILE_OK;
    }
    // A file that cannot be opened is still S_OK; the outcome is in *result.
    return S_OK;
}

HRESULT VideoFile::CloseFile()
{
    m_sound.reset();
    return S_OK;
}

HRESULT VideoFile::ReadSamples(LONG frames, SAFEARRAY** samples, LONG* result)
{
    if (!samples || !result)
        return E_POINTER;
    *samples = nullptr;
    std::vector<int16_t> block;
    // With sound open, a frame count of zero or less also reports the end.
    if (!m_sound || frames <= 0 || m_sound->read(std::min(frames, AudioFile::kMaxFramesPerRead), block) == 0) {
        *result = m_sound ? NUV_FILE_END : NUV_FILE_NOT_OPEN;
        return S_OK;
    }
    // The array counts samples, not frames: 100 stereo frames make 200 elements.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(block.size()));
    if (!array)
        return E_OUTOFMEMORY;
    std::memcpy(array->pvData, block.data(), block.size() * sizeof(int16_t));
    *samples = array;
    *result = NUV_FILE_OK;
    return S_OK;
}

HRESULT VideoFile::SeekMs(LONG milliseconds)
{
    // Widened before multiplying, as the product can pass 32 bits: 1500 ms at 44100 Hz is frame
    // 66150.
    if (m_sound)
        m_sound->seek(static_cast<int64_t>(std::max<LONG>(milliseconds, 0)) * m_sound->outputRate() / 1000);
    return S_OK;
}

HRESULT VideoFile::get_HasAudio(SHORT* hasAudio)
{
    return nuv::com::writeOut(m_sound ? VARIANT_TRUE : VARIANT_FALSE, hasAudio);
}

HRESULT VideoFile::get_AudioChannels(LONG* channels)
{
    return nuv::com::writeOut(m_sound ? static_cast<LONG>(m_sound->stream().channels()) : LONG{0}, channels);
}

HRESULT VideoFile::get_AudioFrequency(LONG* frequency)
{
    return nuv::com::writeOut(m_sound ? static_cast<LONG>(m_sound->stream().sampleRate()) : LONG{0}, frequency);
}

HRESULT VideoFile::get_DurationMs(LONG* milliseconds)
{
    LONG duration = 0;
    // 441000 frames at 44100 Hz give 10000 ms.
    if (m_sound)
        duration = saturateToLong(m_sound->stream().lengthFrames() * 1000 / m_sound->stream().sampleRate());
    return nuv::com::writeOut(duration, milliseconds);
}

HRESULT VideoFile::SetInitOption(LONG) { return S_OK; }

}  // namespace nuv::audio
