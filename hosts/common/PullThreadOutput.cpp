/*
 * Drains a MixFeed on a worker thread, either discarding the samples at a steady 10 ms beat or
 * writing them to a file as fast as they come. The two factories pick the mode and the frame
 * limit; start launches run, and stop joins it before finishing the file and the report. m_file
 * and m_writeOk carry no lock, so outside the worker they are used only while it is not running.
 */
#include "PullThreadOutput.h"

#include "MixFeed.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace nuv::demo {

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
    // Two bytes a sample, so stereo takes 4 bytes a frame and the limit is at most a quarter of
    // kMaxDataBytes.
    const uint64_t frameBytes = static_cast<uint64_t>(channels) * 2;
    std::unique_ptr<PullThreadOutput> output(new PullThreadOutput(
        frameRate, channels, false, std::min(frames, hosts::WaveFileWriter::kMaxDataBytes / frameBytes)));
    output->m_file = std::make_unique<hosts::WaveFileWriter>();
    if (!output->m_file->create(path, frameRate, static_cast<int16_t>(channels))) {
        error = "'" + path + "' cannot be written: " + hosts::describeWriteFailure(*output->m_file);
        return nullptr;
    }
    output->m_report = &report;
    report = {};
    return output;
}

PullThreadOutput::~PullThreadOutput()
{
    stop();
}

void PullThreadOutput::start(MixFeed& feed)
{
    stop();
    m_stopping = false;
    m_thread = std::thread([this, &feed] { run(feed); });
}

void PullThreadOutput::stop()
{
    // After a first stop the thread is no longer joinable, so a second call leaves the file and
    // the report alone.
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    m_thread.join();
    if (m_file) {
        // finish stands first so that it runs even after a failed write.
        m_writeOk = m_file->finish() && m_writeOk;
        m_file.reset();
        *m_report = {m_taken.load(), m_writeOk};
    }
}

void PullThreadOutput::run(MixFeed& feed)
{
    using Clock = std::chrono::steady_clock;
    const size_t tick = static_cast<size_t>(std::max(m_frameRate / 100, 1));  // 10 ms of frames
    std::vector<int16_t> block(tick * static_cast<size_t>(m_channels));
    // Advanced by fixed steps, so one late wake-up shortens the next sleep instead of shifting the
    // whole pace.
    Clock::time_point due = Clock::now();
    while (!m_stopping && !feed.drained()) {
        const uint64_t taken = m_taken.load();
        if (taken >= m_limit)
            break;
        // With a limit of 1000 and a tick of 441, full pulls ask for 441, 441 and 118, so the
        // limit is not passed.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(tick, m_limit - taken));
        const size_t got = feed.pull(block.data(), want);
        if (got > 0 && m_file)
            m_writeOk = m_writeOk && m_file->write(block.data(), got * static_cast<size_t>(m_channels));
        m_taken.store(taken + got);
        if (m_paced) {
            due += std::chrono::milliseconds(10);  // a device plays on whether the feed kept up or not
            std::this_thread::sleep_until(due);
        } else if (got == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the feeder is catching up
        }
    }
}

}  // namespace nuv::demo
