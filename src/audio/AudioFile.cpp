/*
 * Puts one reader and one WAV writer behind the automation interface. Opening wraps a decoded
 * stream in a SampleConverter that later reads pull from; creating settles rate and channels from
 * the stored settings and hands them to the writer. Trouble with a file comes back as a NUV_FILE
 * code in result together with S_OK, while failing HRESULTs report null pointers, refused
 * arguments and lack of memory. Headerless settings must precede OpenFile and write settings
 * CreateFile, but a reader's output format must follow OpenFile, which clears it.
 */
#include "audio/AudioFile.h"

#include "audio/StreamOpener.h"

#include "platform/com/OutValue.h"
#include "platform/com/Utf.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace nuv::audio {
namespace {

const nuv::com::DispatchMember<INuvAudioFile2> kMembers[] = {
    NUV_DISP_METHOD(1, INuvAudioFile2, OpenFile),
    NUV_DISP_METHOD(2, INuvAudioFile2, CloseFile),
    NUV_DISP_METHOD(3, INuvAudioFile2, CreateFile),
    NUV_DISP_METHOD(4, INuvAudioFile2, WriteSamples),
    NUV_DISP_METHOD(5, INuvAudioFile2, ReadSamples),
    NUV_DISP_METHOD(6, INuvAudioFile2, SetReadPosition),
    NUV_DISP_METHOD(7, INuvAudioFile2, SetOutputFormat),
    NUV_DISP_METHOD(8, INuvAudioFile2, SetWriteFormat),
    NUV_DISP_METHOD(9, INuvAudioFile2, SetRawFormat),
    NUV_DISP_METHOD(10, INuvAudioFile2, SetStoreFrequency),
    NUV_DISP_METHOD(11, INuvAudioFile2, SetVoxFormat),
    NUV_DISP_METHOD(12, INuvAudioFile2, SetG721Format),
    NUV_DISP_METHOD(13, INuvAudioFile2, SetG723Format),
    NUV_DISP_METHOD(14, INuvAudioFile2, SetG726Format),
    NUV_DISP_GET(15, INuvAudioFile2, Length),
    NUV_DISP_GET(16, INuvAudioFile2, DurationMs),
    NUV_DISP_GET(17, INuvAudioFile2, Status),
    NUV_DISP_GET(18, INuvAudioFile2, Channels),
    NUV_DISP_GET(19, INuvAudioFile2, Frequency),
    NUV_DISP_METHOD(20, INuvAudioFile2, SetInitOption, VT_BOOL),
    NUV_DISP_GET(21, INuvAudioFile2, FormatName),
};

LONG setResult(LONG* result, LONG value)
{
    if (result)
        *result = value;
    return value;
}

}  // namespace

LONG saturateToLong(int64_t value)
{
    // The clamp runs in 64 bits before the cast: with a 32-bit LONG, 3,000,000,000 becomes
    // 2,147,483,647, where a bare cast would turn negative.
    return static_cast<LONG>(std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

HRESULT AudioFile::CreateInstance(REFIID riid, void** ppv) { return createInstance(riid, ppv); }

// The span refers to a static array, so it stays valid for the life of the program.
std::span<const nuv::com::DispatchMember<INuvAudioFile2>> AudioFile::dispatchTable() { return kMembers; }

void AudioFile::openStream(std::unique_ptr<DecodedStream> stream)
{
    // The converter takes ownership of the stream, and any earlier reader is destroyed. The writer
    // and the output format are left alone here; OpenFile has dealt with both through CloseFile.
    m_reader = std::make_unique<SampleConverter>(std::move(stream));
    m_status = 0;
}

HRESULT AudioFile::OpenFile(BSTR path, LONG kind, LONG flag, LONG* result)
{
    if (!result)
        return E_POINTER;
    // Closing comes before the attempt, so a failed open leaves no reader behind.
    CloseFile();
    // Any kind other than NUV_OPEN_OWN_WAV accepts all formats.
    std::unique_ptr<DecodedStream> stream =
        openDecodedStream(com::utf8FromBstr(path), kind == NUV_OPEN_OWN_WAV ? OpenKind::kOwnWavOnly : OpenKind::kAny, m_headerless);
    if (!stream) {
        m_status = NUV_FILE_CANNOT_OPEN;
        setResult(result, NUV_FILE_CANNOT_OPEN);
        return S_OK;
    }
    openStream(std::move(stream));
    setResult(result, NUV_FILE_OK);
    return S_OK;
}

HRESULT AudioFile::CloseFile()
{
    m_reader.reset();
    const bool closed = m_writer.close();
    // The call still returns S_OK, so a failed close shows only in Status; a good close leaves the
    // earlier status standing.
    if (!closed)
        m_status = NUV_FILE_WRITE_FAILED;
    // Only the output format is forgotten; write format, store rate and headerless settings
    // survive a close.
    m_outputRate = 0;
    m_outputChannels = 0;
    return S_OK;
}

HRESULT AudioFile::CreateFile(BSTR path, LONG kind, LONG* result)
{
    if (!result)
        return E_POINTER;
    // Both sides are ended directly rather than through CloseFile, which would clear the output
    // format that the next two lines fall back on.
    m_reader.reset();
    m_writer.close();
    // Rate and channels look in different orders: the rate prefers the store rate, then the write
    // format, while channels prefer the output format. After SetOutputFormat(8000, 2) and
    // SetWriteFormat(44100, 1, 16) the file gets 44100 Hz and 2 channels.
    const LONG rate = m_storeRate > 0 ? m_storeRate : m_writeRate > 0 ? m_writeRate : m_outputRate;
    const SHORT channels = m_outputChannels > 0 ? m_outputChannels : m_writeChannels > 0 ? m_writeChannels : 1;
    // Cleared before the attempt, so a failed creation uses it up as well.
    m_storeRate = 0;  // for the next file only
    // Channels default to 1 but the rate has no default: with no rate set by any call, creation
    // fails here.
    if (rate <= 0 || !m_writer.create(com::utf8FromBstr(path), WavFormat{rate, channels})) {
        m_status = NUV_FILE_CANNOT_CREATE;
        setResult(result, NUV_FILE_CANNOT_CREATE);
        return S_OK;
    }
    m_status = 0;
    setResult(result, NUV_FILE_OK);
    return S_OK;
}

HRESULT AudioFile::WriteSamples(SAFEARRAY** samples, LONG* result)
{
    if (!result)
        return E_POINTER;
    SAFEARRAY* array = samples ? *samples : nullptr;
    VARTYPE type = VT_EMPTY;
    if (!m_writer.isOpen()) {
        setResult(result, NUV_FILE_NOT_OPEN);
        return S_OK;
    }
    // VT_UI2 is let in because its elements have the same width; their bits are taken as signed
    // samples.
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) || (type != VT_I2 && type != VT_UI2)) {
        setResult(result, NUV_FILE_BAD_FORMAT);
        return S_OK;
    }
    // With one dimension established, this bound counts all the values, whatever the lower index
    // is.
    const size_t values = array->rgsabound[0].cElements;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) {
        setResult(result, NUV_FILE_BAD_FORMAT);
        return S_OK;
    }
    // The span points into the array's own memory, so the write has to finish before the access is
    // released.
    setResult(result, writeFrames(std::span<const int16_t>(static_cast<const int16_t*>(data), values)));
    SafeArrayUnaccessData(array);
    return S_OK;
}

LONG AudioFile::writeFrames(std::span<const int16_t> values)
{
    if (!m_writer.isOpen())
        return NUV_FILE_NOT_OPEN;
    // Only whole frames are accepted: in a stereo file 4 values make two frames and 5 are refused
    // with nothing written. The open check above comes first because the divisor is the open
    // file's channel count.
    if (values.size() % static_cast<size_t>(m_writer.format().channels) != 0)
        return NUV_FILE_BAD_FORMAT;
    return m_writer.write(values) ? NUV_FILE_OK : NUV_FILE_WRITE_FAILED;
}

size_t AudioFile::readInto(std::span<int16_t> out) { return m_reader ? m_reader->read(out) : 0; }

int64_t AudioFile::readFrames(int64_t frames, std::vector<int16_t>& out)
{
    if (!m_reader)
        return 0;
    // A request for 5,000,000 frames yields at most 4,194,304, so a caller wanting more has to
    // call again until it gets 0.
    return m_reader->read(std::min<int64_t>(frames, kMaxFramesPerRead), out);
}

HRESULT AudioFile::ReadSamples(LONG frames, SAFEARRAY** samples, LONG* result)
{
    if (!samples || !result)
        return E_POINTER;
    *samples = nullptr;
    if (!m_reader) {
        setResult(result, NUV_FILE_NOT_OPEN);
        return S_OK;
    }
    std::vector<int16_t> block;
    // A count of zero or less reports the end just as an exhausted track does, without touching
    // the reader.
    if (frames <= 0 || readFrames(frames, block) == 0) {
        setResult(result, NUV_FILE_END);
        return S_OK;
    }
    // The array is sized by what was read, not by what was asked: 1000 stereo frames give 2000
    // elements, and a short last block gives a shorter array.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(block.size()));
    if (!array)
        return E_OUTOFMEMORY;
    std::memcpy(array->pvData, block.data(), block.size() * sizeof(int16_t));
    *samples = array;
    setResult(result, NUV_FILE_OK);
    return S_OK;
}

HRESULT AudioFile::SetReadPosition(LONG position, LONG mode, LONG* newPosition)
{
    if (mode != NUV_SEEK_FRAMES)
        return E_INVALIDARG;
    if (m_reader)
        m_reader->seek(std::max<LONG>(position, 0));
    // The position is read back from the reader, not echoed from the argument, and a null
    // newPosition is allowed.
    if (newPosition)
        *newPosition = m_reader ? saturateToLong(m_reader->position()) : 0;
    return S_OK;
}

HRESULT AudioFile::SetOutputFormat(LONG frequency, SHORT channels)
{
    if (frequency <= 0 || channels <= 0)
        return E_INVALIDARG;
    // The reader is asked first, so a format it refuses leaves the stored pair unchanged.
    if (m_reader && !m_reader->setOutput(frequency, channels))
        return E_INVALIDARG;
    m_outputRate = frequency;
    m_outputChannels = channels;
    return S_OK;
}

HRESULT AudioFile::SetWriteFormat(LONG frequency, SHORT channels, SHORT bitsPerSample)
{
    if (frequency <= 0 || channels <= 0 || bitsPerSample != 16)
        return E_INVALIDARG;
    m_writeRate = frequency;
    m_writeChannels = channels;
    return S_OK;
}

HRESULT AudioFile::SetRawFormat(LONG compressFormat, LONG frequency, LONG channels, LONG bitsPerSample)
{
    return m_headerless.setRaw(compressFormat, frequency, channels, bitsPerSample) ? S_OK : E_INVALIDARG;
}

HRESULT AudioFile::SetStoreFrequency(LONG frequency)
{
    // Zero or a negative rate cancels the override, and CreateFile falls back to the write rate.
    m_storeRate = std::max<LONG>(frequency, 0);
    return S_OK;
}

HRESULT AudioFile::SetVoxFormat(LONG frequency)
{
    m_headerless.voxRate = frequency;
    return S_OK;
}

HRESULT AudioFile::SetG721Format(LONG frequency)
{
    m_headerless.g721Rate = frequency;
    return S_OK;
}

HRESULT AudioFile::SetG723Format(LONG frequency, LONG bitsPerSample)
{
    m_headerless.g723Rate = frequency;
    m_headerless.g723Bits = bitsPerSample;
    return S_OK;
}

HRESULT AudioFile::SetG726Format(LONG frequency, LONG bitsPerSample)
{
    m_headerless.g726Rate = frequency;
    m_headerless.g726Bits = bitsPerSample;
    return S_OK;
}

HRESULT AudioFile::get_Length(LONG* frames)
{
    return nuv::com::writeOut(m_reader ? saturateToLong(m_reader->lengthFrames()) : LONG{0}, frames);
}

HRESULT AudioFile::get_DurationMs(LONG* milliseconds)
{
    LONG duration = 0;
    if (m_reader) {
        const DecodedStream& stream = m_reader->stream();
        // Length and rate both come from the source stream, so SetOutputFormat does not alter the
        // duration. Multiplying first keeps the milliseconds: 22050 frames at 44100 Hz give 500,
        // where dividing first would give 0.
        duration = saturateToLong(stream.lengthFrames() * 1000 / stream.sampleRate());
    }
    return nuv::com::writeOut(duration, milliseconds);
}

// Opening, creating and a failed close set this value; ReadSamples and WriteSamples report only
// through their result.
HRESULT AudioFile::get_Status(LONG* status) { return nuv::com::writeOut(m_status, status); }

HRESULT AudioFile::get_Channels(SHORT* channels)
{
    // This is the source track's own count, not the one requested with SetOutputFormat;
    // get_Frequency follows the same rule.
    return nuv::com::writeOut(m_reader ? static_cast<SHORT>(m_reader->stream().channels()) : SHORT{0}, channels);
}

HRESULT AudioFile::get_Frequency(LONG* frequency)
{
    return nuv::com::writeOut(m_reader ? static_cast<LONG>(m_reader->stream().sampleRate()) : LONG{0}, frequency);
}

HRESULT AudioFile::SetInitOption(VARIANT_BOOL) { return S_OK; }

HRESULT AudioFile::get_FormatName(BSTR* name)
{
    if (!name)
        return E_POINTER;
    const std::u16string text = m_reader ? Utf16FromUtf8(m_reader->stream().formatName()) : std::u16string();
    *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // A null BSTR counts as an empty string in COM, so null means lack of memory only when there
    // was text to copy.
    return *name || text.empty() ? S_OK : E_OUTOFMEMORY;
}

}  // namespace nuv::audio
