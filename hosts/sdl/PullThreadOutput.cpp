/*
 * Drains a MixFeed on a separate thread, either against the clock or into a WAVE file. silent
 * leaves the file out and sets no practical limit; recording opens the file and writes a
 * provisional header, run appends samples behind it, and stop joins the thread, rewrites the
 * header with the real size and fills in the report. The file and m_writeOk need no lock because
 * the join separates the thread's use of them from stop's, while m_taken is atomic so that full
 * can be asked during a run.
 */
#include "PullThreadOutput.h"

#include "MixFeed.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <limits>
#include <vector>

namespace nuv::sdlhost {
namespace {

// The samples go to the file as they are in memory: little-endian, as WAVE wants.
static_assert(std::endian::native == std::endian::little);

// A RIFF file's sizes are 32-bit.
constexpr uint64_t kMaxDataBytes = 0x7FFFFFFFu - 44;

// Writes the low byte first by shifting, whatever the byte order in memory.
void put16(std::FILE* f, uint32_t v) { std::fputc(v & 0xFF, f), std::fputc((v >> 8) & 0xFF, f); }
void put32(std::FILE* f, uint32_t v) { put16(f, v & 0xFFFF), put16(f, v >> 16); }

}  // namespace

PullThreadOutput::PullThreadOutput(int frameRate, int channels, bool paced, uint64_t limit)
    : m_frameRate(frameRate), m_channels(channels), m_paced(paced), m_limit(limit)
{
}

std::unique_ptr<PullThreadOutput> PullThreadOutput::silent(int frameRate, int channels)
{
    return std::unique_ptr<PullThreadOutput>(
        new PullThreadOutput(frameRate, channels, true, std::numeric_limits<uint64_t>::max()));
}

std::unique_ptr<PullThreadOutput> PullThreadOutput::recording(const std::string& path, int frameRate, int channels,
                                                              uint64_t frames, Recorded& report, std::string& error)
{
    const uint64_t frameBytes = static_cast<uint64_t>(channels) * 2;
    // The limit is cut to whole frames that fit the size fields: in stereo a frame has 4 bytes,
    // which allows 536870900 frames.
    std::unique_ptr<PullThreadOutput> output(
        new PullThreadOutput(frameRate, channels, false, std::min(frames, kMaxDataBytes / frameBytes)));
    output->m_file = std::fopen(path.c_str(), "wb");
    if (!output->m_file) {
        error = "'" + path + "' cannot be written";
        return nullptr;
    }
    // Takes up the 44 bytes in front of the samples; the sizes are known only when stop writes the
    // header again.
    output->writeHeader(0);
    output->m_report = &report;
    report = {};
    return output;
}

PullThreadOutput::~PullThreadOutput()
{
    stop();
    if (m_file)
        std::fclose(m_file);
}

void PullThreadOutput::writeHeader(uint32_t dataBytes)
{
    const auto align = static_cast<uint32_t>(m_channels * 2);
    std::fwrite("RIFF", 1, 4, m_file);
    // This size counts what follows it, the 44-byte header less its first 8 bytes plus the data:
    // 1000 data bytes give 1036.
    put32(m_file, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, m_file);
    put32(m_file, 16);
    put16(m_file, 1);  // PCM
    put16(m_file, static_cast<uint32_t>(m_channels));
    put32(m_file, static_cast<uint32_t>(m_frameRate));
    // Bytes per second: 44100 frames of stereo, at 4 bytes each, give 176400.
    put32(m_file, static_cast<uint32_t>(m_frameRate) * align);
    put16(m_file, align);
    put16(m_file, 16);
    std::fwrite("data", 1, 4, m_file);
    put32(m_file, dataBytes);
}

void PullThreadOutput::start(MixFeed& feed)
{
    // A thread still running has to be joined first, since assigning to a joinable std::thread
    // ends the program.
    stop();
    m_stopping = false;
    m_thread = std::thread([this, &feed] { run(feed); });
}

void PullThreadOutput::stop()
{
    // Makes a repeated stop harmless, including the destructor's: once joined, the thread is no
    // longer joinable and the file is already closed.
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    m_thread.join();
    if (m_file) {
        const uint64_t bytes = m_taken.load() * static_cast<uint64_t>(m_channels) * 2;
        m_writeOk = m_writeOk && std::fseek(m_file, 0, SEEK_SET) == 0;
        if (m_writeOk)
            writeHeader(static_cast<uint32_t>(bytes));
        // fclose stands first so that it runs even after a failed write; its own result counts
        // too, because it flushes what is still buffered.
        m_writeOk = std::fclose(m_file) == 0 && m_writeOk;
        m_file = nullptr;
        *m_report = {m_taken.load(), m_writeOk};
    }
}

void PullThreadOutput::run(MixFeed& feed)
{
    using Clock = std::chrono::steady_clock;
    const size_t tick = static_cast<size_t>(std::max(m_frameRate / 100, 1));  // 10 ms of frames
    std::vector<int16_t> block(tick * static_cast<size_t>(m_channels));
    // The deadline advances in fixed steps from here instead of being read anew from the clock, so
    // late wake-ups do not add up.
    Clock::time_point due = Clock::now();
    while (!m_stopping && !feed.drained()) {
        const uint64_t taken = m_taken.load();
        if (taken >= m_limit)
            break;
        // The last request is shortened to end exactly on the limit: with a tick of 441 and a
        // limit of 1000, full pulls take 441, 441 and 118 frames.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(tick, m_limit - taken));
        const size_t got = feed.pull(block.data(), want);
        if (got > 0 && m_file)
            m_writeOk = m_writeOk && std::fwrite(block.data(), sizeof(int16_t), got * m_channels, m_file) ==
                                         got * static_cast<size_t>(m_channels);
        m_taken.store(taken + got);
        if (m_paced) {
            due += std::chrono::milliseconds(10);  // a device plays on whether the feed kept up or not
            std::this_thread::sleep_until(due);
        } else if (got == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the feeder is catching up
        }
    }
}

}  // namespace nuv::sdlhost
