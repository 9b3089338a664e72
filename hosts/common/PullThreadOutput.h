// An output without a sound device: a thread of its own takes the mix from
// the feed, either at the pace a device would (a hundredth of a second at a
// time, the samples dropped: the demo without audio hardware) or as fast as
// the feed gives it, into a 16-bit PCM WAVE file of a fixed length (what
// playback would play, for unattended runs and tests).
#pragma once

#include "AudioOutput.h"
#include "WaveFileWriter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace nuv::demo {

class PullThreadOutput final : public AudioOutput {
public:
    // What a recording wrote, filled in when it stops.
    struct Recorded {
        uint64_t frames = 0;
        bool written = false;  // the whole file, header and samples
    };

    // Paced like a device at frameRate, discarding what it takes.
    static std::unique_ptr<PullThreadOutput> silent(int frameRate, int channels);
    // Unpaced; takes frames frames (fewer when the mix ends first) into
    // the file at path and reports to report, which outlives the output.
    // Null, with the reason in error, when the file cannot be created.
    static std::unique_ptr<PullThreadOutput> recording(const std::string& path, int frameRate, int channels,
                                                       uint64_t frames, Recorded& report, std::string& error);
    ~PullThreadOutput() override;

    void start(MixFeed& feed) override;
    // A recording's file is complete, and its report filled in, once stop returns.
    void stop() override;
    bool full() const override { return m_taken.load() >= m_limit; }

private:
    PullThreadOutput(int frameRate, int channels, bool paced, uint64_t limit);
    void run(MixFeed& feed);

    const int m_frameRate;
    const int m_channels;
    const bool m_paced;
    const uint64_t m_limit;
    std::unique_ptr<hosts::WaveFileWriter> m_file;
    Recorded* m_report = nullptr;
    bool m_writeOk = true;  // the thread's until it is joined
    std::atomic<uint64_t> m_taken{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

}  // namespace nuv::demo
