#include "audio/PeakComputation.h"

#include "audio/PeakScan.h"
#include "audio/WavFile.h"

#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

namespace nuv::audio {

namespace {

// Frames per read.  Larger than the 4096 of a component read: our own
// reader costs one system call per block, and the result does not depend on
// the block size.
constexpr std::size_t kBlockFrames = 1 << 16;
// Values per write of a peak file (64 KiB).
constexpr std::size_t kFileChunkValues = 1 << 15;
constexpr auto kReadBackPause = std::chrono::milliseconds(100);

bool stopped(const PeakProgress& progress)
{
    return progress.stopping && progress.stopping();
}

void report(const PeakProgress& progress, int32_t percent)
{
    if (progress.percent)
        progress.percent->store(percent, std::memory_order_relaxed);
}

// The walk of PeakScan over one source's peaks, publishing after each block
// how many values are final.
class PeakWalk {
public:
    explicit PeakWalk(PeakData& peaks) : m_peaks(peaks)
    {
        m_state.pairs = peaks.buffer().data();
        m_state.pairValues = 2 * static_cast<int64_t>(peaks.channels());
        m_state.total = static_cast<int64_t>(peaks.totalValues());
        m_state.step = static_cast<double>(peaks.sourceLength()) / static_cast<double>(peaks.count());
        m_state.next = m_state.step;
        m_state.lastInPair = static_cast<int64_t>(m_state.next);
    }

    bool done() const { return m_state.done(); }
    int64_t framesSeen() const { return m_state.frame; }

    // Takes one block of frames (stops early once every peak frame is final).
    void take(const int16_t* block, std::size_t frames)
    {
        walkMinMax(block, frames, m_peaks.channels(), m_state);
        // Published after the scan: every pair before the current one is final.
        m_peaks.setComputed(std::min(m_state.computed, m_state.total));
    }

private:
    PeakData& m_peaks;
    PeakWalkState m_state;
};

bool trustworthy(std::span<const int16_t> buffer)
{
    for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
        const bool untouched = buffer[i] == PeakData::kInitialMin && buffer[i + 1] == PeakData::kInitialMax;
        if (buffer[i] > buffer[i + 1] && !untouched)
            return false;
    }
    return true;
}

}  // namespace

bool readPeakFiles(PeakData& peaks, const PeakFileNamer& peakFile)
{
    const int channels = peaks.channels();
    const auto valuesPerFile = static_cast<std::size_t>(2 * peaks.count());
    const std::span<int16_t> buffer = peaks.buffer();
    // Straight into the buffer, a chunk at a time: nothing in it is final
    // before the end, so a reader on another thread looks at none of it.
    const auto restore = [&] {
        for (int c = 0; c < channels; ++c) {
            WavReader reader;
            if (!reader.open(peakFile(c), WavReader::Links::kRefuse) || reader.format().channels != 1 ||
                reader.frames() < static_cast<int64_t>(valuesPerFile))
                return false;
            int16_t* out = buffer.data() + c;
            for (std::size_t done = 0; done < valuesPerFile;) {
                const std::span<const int16_t> chunk = reader.readInPlace(std::min(kFileChunkValues, valuesPerFile - done));
                if (chunk.empty())
                    return false;
                for (const int16_t value : chunk) {
                    *out = value;
                    out += channels;
                }
                done += chunk.size();
            }
        }
        return trustworthy(buffer);
    };
    if (!restore()) {
        peaks.resetPairs();
        return false;
    }
    peaks.silenceUnreachedTail();  // files written before the tail was silenced
    peaks.setComputed(static_cast<int64_t>(peaks.totalValues()));
    peaks.buildPyramid();
    return true;
}

bool writePeakFiles(const PeakData& peaks, const PeakFileNamer& peakFile)
{
    const int channels = peaks.channels();
    const std::span<const int16_t> buffer = peaks.buffer();
    const std::size_t valuesPerFile = static_cast<std::size_t>(2 * peaks.count());
    // Each file's values are gathered a chunk at a time: an hour of peaks
    // would otherwise need a second buffer half the size of the peaks.
    std::vector<int16_t> chunk(std::min(valuesPerFile, kFileChunkValues));
    bool ok = true;
    for (int c = 0; c < channels; ++c) {
        WavWriter writer;
        bool written = writer.create(peakFile(c), {peaks.frequency(), 1});
        for (std::size_t from = 0; written && from < valuesPerFile; from += chunk.size()) {
            const std::size_t values = std::min(chunk.size(), valuesPerFile - from);
            const int16_t* in = buffer.data() + from * channels + c;
            for (std::size_t i = 0; i < values; ++i, in += channels)
                chunk[i] = *in;
            written = writer.write(std::span<const int16_t>(chunk).first(values));
        }
        ok = writer.close() && written && ok;
    }
    return ok;
}

std::shared_ptr<PeakData> scanPeaks(FrameStream& source, const PeakProgress& progress)
{
    const int channels = source.channels();
    const int64_t length = source.frames();
    const int32_t frequency = source.frequency();
    if (channels < 1 || length < 1 || PeakData::peakCount(length, frequency) < 1)
        return nullptr;
    auto peaks = std::make_shared<PeakData>(channels, length, frequency);
    if (progress.created)
        progress.created(peaks);
    scanInto(*peaks, source, progress);
    report(progress, -1);
    return peaks;
}

void scanInto(PeakData& peaks, FrameStream& source, const PeakProgress& progress)
{
    const int channels = peaks.channels();
    const int64_t length = peaks.sourceLength();
    report(progress, 0);
    PeakWalk walk(peaks);
    while (!walk.done()) {
        const std::span<const int16_t> block = source.readInPlace(kBlockFrames);
        const std::size_t frames = block.size() / static_cast<std::size_t>(channels);
        if (frames == 0 || frames * channels < 2)
            break;
        walk.take(block.data(), frames);
        if (stopped(progress))
            break;
        report(progress, static_cast<int32_t>(std::lround(static_cast<double>(walk.framesSeen()) * 100.0 /
                                                          static_cast<double>(length))));
    }
    if (!stopped(progress)) {
        // The scan has seen every frame it will: the last peak frame is final
        // too, and what lies past the last frame read is silence.
        peaks.silenceUnreachedTail();
        peaks.setComputed(static_cast<int64_t>(peaks.totalValues()));
        peaks.buildPyramid();
    }
}

std::shared_ptr<PeakData> computePeaks(FrameStream& source, const PeakFileNamer& peakFile, PeakProgress progress)
{
    const int channels = source.channels();
    const int64_t length = source.frames();
    const int32_t frequency = source.frequency();
    if (channels < 1 || length < 1 || PeakData::peakCount(length, frequency) < 1)
        return nullptr;
    auto peaks = std::make_shared<PeakData>(channels, length, frequency);
    if (progress.created)
        progress.created(peaks);

    std::error_code ignored;
    if (std::filesystem::exists(peakFile(0), ignored) && readPeakFiles(*peaks, peakFile)) {
        for (auto waited = std::chrono::milliseconds(0); waited < kReadBackPause && !stopped(progress);
             waited += std::chrono::milliseconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        report(progress, -1);
        return peaks;
    }

    scanInto(*peaks, source, progress);
    if (!stopped(progress))
        writePeakFiles(*peaks, peakFile);
    report(progress, -1);
    return peaks;
}

}  // namespace nuv::audio
