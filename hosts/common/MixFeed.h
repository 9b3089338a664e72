// The mix, read ahead of playback.  A feeder thread pulls blocks from the
// control's mixdown reader (Seek and ReadAudio, which may run off the UI
// thread) into a ring; the audio output takes frames from the ring on its
// own thread without waiting for anything.
//
//   feeder thread:  ReadAudio ──▶ ring[written % capacity]    written += n
//   output thread:  ring[read % capacity] ──▶ device          read    += n
//
// One writer and one reader: `written` is published with release after the
// samples are in place, `read` after they have been copied out, so each
// side only ever touches the frames the other has handed over.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace nuv::demo {

class MixFeed {
public:
    static constexpr LONG kBlockFrames = 2048;
    static constexpr size_t kRingFrames = 16384;

    // Starts reading the mix at position from.  The caller has called
    // BeginReading(channels) on the UI thread, so the reader has its copy of
    // the arrangement.
    MixFeed(IATimeLines& control, LONG from, int channels);
    ~MixFeed();  // stops the feeder and waits for it
    MixFeed(const MixFeed&) = delete;
    MixFeed& operator=(const MixFeed&) = delete;

    int channels() const { return m_channels; }
    // One consumer thread: copies up to frames frames of the mix to out and
    // returns how many; 0 when the feeder has not caught up (or the mix has
    // ended).  Never blocks.
    size_t pull(int16_t* out, size_t frames);
    // Frames the feeder has read from the mixdown so far.
    uint64_t framesMixed() const { return m_written.load(std::memory_order_acquire); }
    // Frames handed out by pull so far.
    uint64_t framesPulled() const { return m_read.load(std::memory_order_acquire); }
    // The mix ended (MaxPos, or the reader failed) and every frame was pulled.
    bool drained() const;

private:
    void feed(LONG from);
    // The feeder sleeps while the ring is full; false once it should stop.
    bool waitForRoom();

    const ComPtr<IATimeLines> m_control;
    const int m_channels;
    std::vector<int16_t> m_ring;
    std::atomic<uint64_t> m_written{0};  // frames, only ever growing
    std::atomic<uint64_t> m_read{0};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_stopping{false};
    std::mutex m_wakeMutex;  // only for the feeder's sleep and its stop
    std::condition_variable m_wake;
    std::thread m_thread;
};

}  // namespace nuv::demo
