#include "audio/ImportJob.h"

#include "audio/AudioFile.h"
#include "audio/CopyingStream.h"
#include "audio/SampleConverter.h"
#include "audio/FrameStream.h"
#include "audio/VideoFile.h"
#include "audio/PeakComputation.h"
#include "audio/WorkingFileNames.h"
#include "platform/com/Utf.h"

#include <nuv/NuvAudioTimeLines.h>

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>
#include <type_traits>


namespace nuv::audio {
namespace {

// Frames per read of the copy into the working file.
constexpr int64_t kCopyStepFrames = 8192;

// What the job's buffers, the decoder and the resampler freed stays resident
// in this thread's malloc arena until it is handed back.  Under a sanitizer
// the allocator is the sanitizer's own: glibc's arenas hold nothing to hand
// back, and trimming them from a pool thread that never used them faults.
void handBackFreedMemory()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return;
#else
    malloc_trim(0);
#endif
#else
    malloc_trim(0);
#endif
}

// OpenFile with kind 0, then kind 1, as every open of a played file does.
bool openEither(INuvAudioFile2* file, const std::u16string& path)
{
    const Bstr name = com::bstrOf(path);
    LONG result = -1;
    if (FAILED(file->OpenFile(name.get(), NUV_OPEN_ANY, 1, &result)) || result != 0)
        if (FAILED(file->OpenFile(name.get(), NUV_OPEN_OWN_WAV, 1, &result)))
            result = -1;
    return result == 0;
}

// The values of one read, or empty at the end, on a failure or with fewer than two values.
template <class Reader>
std::vector<int16_t> readBlock(Reader* reader, LONG frames)
{
    SAFEARRAY* array = nullptr;
    LONG result = -1;
    std::vector<int16_t> values;
    if (SUCCEEDED(reader->ReadSamples(frames, &array, &result)) && result == 0 && array) {
        values.resize(array->rgsabound[0].cElements);
        if (!values.empty())
            std::memcpy(values.data(), array->pvData, values.size() * sizeof(int16_t));
    }
    if (array)
        SafeArrayDestroy(array);
    if (values.size() < 2)
        values.clear();
    return values;
}

// Reads up to out.size() / channels frames through a reader: our own
// components straight into out, any other through ReadSamples.
template <class Reader>
size_t readThrough(Reader* reader, std::span<int16_t> out, int channels)
{
    using Own = std::conditional_t<std::is_same_v<Reader, INuvVideoFile>, VideoFile, AudioFile>;
    if (Own* own = nuv::com::implementationOf<Own>(reader))
        return own->readInto(out);
    const std::vector<int16_t> values = readBlock(reader, static_cast<LONG>(out.size() / static_cast<size_t>(channels)));
    const size_t count = std::min(values.size(), out.size()) / static_cast<size_t>(channels) * static_cast<size_t>(channels);
    if (count > 0)
        std::memcpy(out.data(), values.data(), count * sizeof(int16_t));
    return count / static_cast<size_t>(channels);
}

// WriteSamples of values; our own component takes them without an array.
LONG writeThrough(INuvAudioFile2* writer, std::span<const int16_t> values)
{
    if (AudioFile* own = nuv::com::implementationOf<AudioFile>(writer))
        return own->writeFrames(values);
    SAFEARRAY* array = SafeArrayCreateVector(VT_I2, 0, static_cast<ULONG>(values.size()));
    if (!array)
        return NUV_FILE_WRITE_FAILED;
    if (!values.empty())
        std::memcpy(array->pvData, values.data(), values.size() * sizeof(int16_t));
    LONG result = -1;
    if (FAILED(writer->WriteSamples(&array, &result)))
        result = NUV_FILE_WRITE_FAILED;
    SafeArrayDestroy(array);
    return result;
}

// The open component as the peak scan reads it.
class ComponentFrameStream final : public FrameStream {
public:
    explicit ComponentFrameStream(INuvAudioFile2* file) : m_file(file)
    {
        SHORT channels = 0;
        file->get_Length(&m_frames);
        // The component delivers the output format set on it; Channels and
        // Frequency describe the file, so the scan takes the delivered ones.
        m_file->get_Channels(&channels);
        m_channels = channels;
    }
    void setOutput(int rate, int channels)
    {
        m_rate = rate;
        m_channels = channels;
    }
    int channels() const override { return m_channels; }
    int64_t frames() const override { return m_frames; }
    int32_t frequency() const override { return m_rate; }
    std::size_t read(std::span<int16_t> out) override { return readThrough(m_file, out, m_channels); }

private:
    INuvAudioFile2* m_file;
    LONG m_frames = 0;
    int m_channels = 0;
    int32_t m_rate = 0;
};

// What the load's scan would read from the finished working copy: its frames
// through a SampleConverter at the played output format.
class ConverterFrameStream final : public FrameStream {
public:
    explicit ConverterFrameStream(SampleConverter& converter) : m_converter(converter) {}
    int channels() const override { return m_converter.outputChannels(); }
    int64_t frames() const override { return saturateToLong(m_converter.lengthFrames()); }
    int32_t frequency() const override { return m_converter.outputRate(); }
    std::size_t read(std::span<int16_t> out) override { return m_converter.read(out); }

private:
    SampleConverter& m_converter;
};

}  // namespace

ImportJob::ImportJob(ImportRequest request, ComPtr<INuvAudioFile2> component, ImportCallbacks callbacks)
    : m_request(std::move(request)), m_component(std::move(component)), m_callbacks(std::move(callbacks))
{
}

ImportJob::~ImportJob() { stopAndJoin(); }

void ImportJob::start(ImportPool& pool, bool urgent)
{
    m_queued = pool.submit(shared_from_this(), urgent);
    m_pool = &pool;
}

void ImportJob::stopAndJoin()
{
    requestStop();
    if (m_pool)
        m_pool->cancel(m_queued);
}

void ImportJob::run()
{
    // Waiting, the import counted as not done; from here its own progress counts.
    if (m_callbacks.peakPercent)
        m_callbacks.peakPercent->store(-1);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    try {
        if (m_request.mode != ImportMode::kOpenOnly && convert(m_request.mode == ImportMode::kConvertFromAudio) &&
            m_callbacks.conversionEnded)
            m_callbacks.conversionEnded();
        load();
        handBackFreedMemory();
    } catch (...) {
        // Out of memory, or a thread that could not be handed work: the
        // import ends with nothing opened, if even that can be reported.
        try {
            if (!stopRequested() && m_callbacks.finished) {
                ImportResult result;
                result.component = m_component;
                m_callbacks.finished(std::move(result));
            }
        } catch (...) {
        }
    }
    CoUninitialize();
}

// ---- conversion into the working copy ----

bool ImportJob::convert(bool fromAudio)
{
    INuvAudioFile2* writer = m_component.get();
    if (!writer)
        return false;
    writer->SetWriteFormat(m_request.frequency, m_request.channels, 16);
    std::error_code error;
    if (m_request.workingDir.empty() || !std::filesystem::is_directory(toPath(m_request.workingDir), error))
        return false;
    if (m_callbacks.convertPercent)
        m_callbacks.convertPercent->store(0);
    const bool complete = fromAudio ? copyFromAudio(writer) : copyFromVideo(writer);
    // A copy cut short (stopped, a full disk, a failed read of the setup)
    // must not pass for a finished one at the next import.  Our writer
    // keeps the copy under a temporary name until it closes, so dropping it
    // leaves the working name untouched; any other writer wrote in place.
    const bool keep = complete && !stopRequested() && !(m_callbacks.controlClosing && m_callbacks.controlClosing());
    AudioFile* own = nuv::com::implementationOf<AudioFile>(writer);
    if (!keep && own)
        own->abandonWrite();
    writer->CloseFile();
    if (!keep && !own)
        std::filesystem::remove(toPath(m_request.workingFile), error);
    return true;
}

template <class Reader>
bool ImportJob::copyFrames(Reader* reader, int rate, int channels, INuvAudioFile2* writer, int64_t total)
{
    // Bounded steps whatever the rate, so the copy holds a few hundred
    // kilobytes of audio at most (the reader's queue follows the step size).
    const int64_t step = std::clamp<int64_t>(rate, 1, kCopyStepFrames);
    std::vector<int16_t> block(static_cast<size_t>(step) * static_cast<size_t>(channels));
    int64_t done = 0;
    while (done < total) {
        if (stopRequested())
            return false;
        const size_t wanted = static_cast<size_t>(std::min<int64_t>(total - done, step)) * static_cast<size_t>(channels);
        const size_t frames = readThrough(reader, std::span(block.data(), wanted), channels);
        if (frames == 0 || frames * static_cast<size_t>(channels) < 2)
            return true;  // the source ended (within the last millisecond of its reported length)
        if (writeThrough(writer, std::span<const int16_t>(block.data(), frames * static_cast<size_t>(channels))) != 0) {
            // The format's size limit ends the copy with what it holds; any
            // other failure (a full disk) leaves it cut short.
            const AudioFile* own = nuv::com::implementationOf<AudioFile>(writer);
            return own && own->writeError() == EFBIG;
        }
        done += static_cast<int64_t>(frames);
        if (m_callbacks.convertPercent && total > 0)
            m_callbacks.convertPercent->store(
                static_cast<LONG>(std::lround(static_cast<double>(std::min(done, total)) * 100.0 / total)));
    }
    return true;
}

bool ImportJob::scansWhileCopying() const
{
    // The load scans the working copy it plays, unless peak files of a
    // previous import are there to be read back (a name's mark is empty).
    if (!m_request.load || (m_request.fullZoom != 0 && m_request.fullZoom != 1))
        return false;
    std::error_code error;
    const std::filesystem::path firstPeakFile = toPath(peakFilePath(m_request.workingFile, 0));
    return !std::filesystem::exists(firstPeakFile, error) || std::filesystem::file_size(firstPeakFile, error) == 0;
}

template <class Reader>
bool ImportJob::copy(Reader* reader, int rate, int channels, INuvAudioFile2* writer, int64_t total)
{
    if (!scansWhileCopying())
        return copyFrames(reader, rate, channels, writer, total);
    auto stream = std::make_unique<CopyingStream>(
        rate, channels, total,
        [reader, channels](std::span<int16_t> out) { return readThrough(reader, out, channels); },
        [writer](std::span<const int16_t> values) {
            if (writeThrough(writer, values) == 0)
                return CopyingStream::Write::kDone;
            // The format's size limit ends the copy with what it holds; any
            // other failure (a full disk) leaves it cut short.
            const AudioFile* own = nuv::com::implementationOf<AudioFile>(writer);
            return own && own->writeError() == EFBIG ? CopyingStream::Write::kFull : CopyingStream::Write::kFailed;
        },
        [this] { return stopRequested(); },
        [this](int64_t done, int64_t all) {
            if (m_callbacks.convertPercent && all > 0)
                m_callbacks.convertPercent->store(
                    static_cast<LONG>(std::lround(static_cast<double>(std::min(done, all)) * 100.0 / all)));
        });
    CopyingStream& copying = *stream;
    SampleConverter converter(std::move(stream));
    std::shared_ptr<PeakData> peaks;
    if (converter.setOutput(m_request.outputRate, channels)) {
        ConverterFrameStream frames(converter);
        peaks = scanPeaks(frames, PeakProgress{[this] { return stopRequested(); }, m_callbacks.peakPercent});
    }
    const bool complete = copying.finish();
    if (complete && copying.framesWritten() == total && !stopRequested())
        m_copiedPeaks = std::move(peaks);
    return complete;
}

bool ImportJob::copyFromAudio(INuvAudioFile2* writer)
{
    ComPtr<INuvAudioFile2> reader;
    if (FAILED(CoCreateInstance(CLSID_NuvAudioFile2, nullptr, CLSCTX_ALL, IID_INuvAudioFile2, reader.putVoid())) || !reader) {
        m_callbacks.showMessage("can`t create NuvAudioFile2");
        return false;
    }
    reader->SetInitOption(VARIANT_TRUE);
    setUpHeaderlessInput(reader.get(), Utf8FromUtf16(m_request.fileName), m_request.formatEx);
    const Bstr name = com::bstrOf(m_request.fileName);
    LONG result = -1, status = -1;
    reader->OpenFile(name.get(), NUV_OPEN_ANY, 1, &result);
    reader->get_Status(&status);
    if (result != 0 || status < 0)
        return false;
    SHORT channels = 0;
    LONG rate = 0;
    reader->get_Channels(&channels);
    reader->get_Frequency(&rate);
    if (rate <= 0 || channels <= 0)
        return false;
    m_request.channels = channels;
    // Positions in frames, computed in 64 bits (ms x rate passes 32 bits within minutes).
    const int64_t start = static_cast<int64_t>(std::llround(static_cast<double>(m_request.startMSec) * rate / 1000.0));
    const int64_t end = static_cast<int64_t>(std::llround(static_cast<double>(m_request.endMSec) * rate / 1000.0));
    LONG position = 0;
    reader->SetReadPosition(static_cast<LONG>(std::clamp<int64_t>(start, 0, INT32_MAX)), NUV_SEEK_FRAMES, &position);
    writer->SetOutputFormat(rate, channels);
    const Bstr working = com::bstrOf(m_request.workingFile);
    writer->CreateFile(working.get(), 0, &result);
    writer->get_Status(&status);
    if (result != 0 || status < 0) {
        reader->CloseFile();
        return false;
    }
    const bool complete = copy(reader.get(), rate, channels, writer, end - start);
    reader->CloseFile();
    return complete;
}

bool ImportJob::copyFromVideo(INuvAudioFile2* writer)
{
    ComPtr<INuvVideoFile> reader;
    if (FAILED(CoCreateInstance(CLSID_NuvVideoFile, nullptr, CLSCTX_ALL, IID_INuvVideoFile, reader.putVoid())) || !reader) {
        m_callbacks.showMessage("can`t create NuvVideoFile");
        return false;
    }
    reader->SetInitOption(1);
    const Bstr name = com::bstrOf(m_request.fileName);
    LONG kind = 0, result = -1;
    reader->OpenFile(name.get(), &kind, &result);
    if (result != 0)
        return false;
    LONG channels = 0, rate = 0;
    reader->get_AudioChannels(&channels);
    reader->get_AudioFrequency(&rate);
    if (rate <= 0)
        return false;
    channels = std::clamp<LONG>(channels, 1, 2);
    m_request.channels = static_cast<SHORT>(channels);
    const int64_t start = static_cast<int64_t>(std::llround(static_cast<double>(m_request.startMSec) * rate / 1000.0));
    const int64_t end = static_cast<int64_t>(std::llround(static_cast<double>(m_request.endMSec) * rate / 1000.0));
    reader->SeekMs(m_request.startMSec);
    writer->SetOutputFormat(rate, static_cast<SHORT>(channels));
    const Bstr working = com::bstrOf(m_request.workingFile);
    writer->CreateFile(working.get(), 1, &result);
    if (result != 0) {
        reader->CloseFile();
        return false;
    }
    const bool complete = copy(reader.get(), rate, static_cast<int>(channels), writer, end - start);
    reader->CloseFile();
    return complete;
}

// ---- opening the played file ----

bool ImportJob::openPlayedFile(const std::u16string& path)
{
    setUpHeaderlessInput(m_component.get(), Utf8FromUtf16(path), m_request.formatEx);
    if (!openEither(m_component.get(), path))
        return false;
    m_component->SetOutputFormat(m_request.outputRate, m_request.channels);
    return true;
}

void ImportJob::load()
{
    ImportResult result;
    if (!stopRequested() && m_request.load && m_component)
        loadPlayedFile(result);
    if (stopRequested() || !m_callbacks.finished)
        return;
    result.component = m_component;
    m_callbacks.finished(std::move(result));
}

void ImportJob::loadPlayedFile(ImportResult& result)
{
    result.loadRan = true;
    const bool playsWorkingFile = m_request.fullZoom == 1 || m_request.viaVideo;
    const std::u16string& played = playsWorkingFile ? m_request.workingFile : m_request.fileName;
    // A working file is ours: a link (or a FIFO, a device) put at its name is not opened.
    struct stat status {};
    const bool playable =
        !playsWorkingFile || (::lstat(toPath(played).c_str(), &status) == 0 && S_ISREG(status.st_mode));
    if (!playable || !openPlayedFile(played)) {
        m_callbacks.showMessage("can`t OpenFile");
        return;
    }
    LONG length = 0;
    SHORT channels = 0;
    m_component->get_Length(&length);
    m_component->get_Channels(&channels);
    result.opened = true;
    result.samples = length;
    result.channels = channels;
    if (m_request.fullZoom != 0 && m_request.fullZoom != 1) {
        m_component->CloseFile();  // an idle clip holds no descriptor
        return;
    }

    ComponentFrameStream stream(m_component.get());
    stream.setOutput(m_request.outputRate, m_request.channels);
    const std::u16string workingFile = m_request.workingFile;
    const PeakFileNamer namer = [&workingFile](int channel) { return toPath(peakFilePath(workingFile, channel)); };
    const std::shared_ptr<PeakData> copied = std::move(m_copiedPeaks);
    if (copied && playsWorkingFile && copied->sourceLength() == stream.frames() &&
        copied->channels() == stream.channels() && copied->frequency() == stream.frequency()) {
        // Scanned while the copy was written: the same peaks the scan of the
        // copy gives, so only the files are left to write.
        writePeakFiles(*copied, namer);
        result.peaks = copied;
    } else {
        result.peaks =
            computePeaks(stream, namer, PeakProgress{[this] { return stopRequested(); }, m_callbacks.peakPercent});
    }
    m_component->CloseFile();
    if (stopRequested())
        return;
    // The played file must still open, as playback will open it; the
    // component is closed again so that an idle clip holds no descriptor
    // (the mixdown and the wave images open their own sources while they read).
    std::error_code error;
    if (std::filesystem::exists(toPath(played), error) && !openPlayedFile(played))
        result.opened = false;
    m_component->CloseFile();
}

}  // namespace nuv::audio
