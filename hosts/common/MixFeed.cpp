/*
 * Moves 16-bit frames from the control into a ring and out again, each direction on its own
 * thread. The feeder waits for a block's room, reads, copies and publishes, until it is stopped or
 * a read yields nothing; pull copies out what has been published and hands the space back.
 * m_written and m_read are running totals, so their difference is the fill level and a remainder
 * gives the place in the ring.
 */
#include "MixFeed.h"

#include <nuv/SafeArrayView.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace nuv::demo {

MixFeed::MixFeed(IATimeLines& control, LONG from, int channels)
    : m_control(&control), m_channels(channels), m_ring(kRingFrames * static_cast<size_t>(channels))
{
    m_thread = std::thread([this, from] { feed(from); });
}

MixFeed::~MixFeed()
{
    {
        // Set under the mutex so the change cannot fall between the feeder's test of m_stopping
        // and its sleep, where the notification would be lost.
        std::lock_guard lock(m_wakeMutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool MixFeed::waitForRoom()
{
    // The output empties the ring without telling anyone (it may not take a
    // lock); a block's room frees up within a few milliseconds at any rate.
    std::unique_lock lock(m_wakeMutex);
    while (!m_stopping) {
        // With 20000 written and 6000 read, 14000 are in use and 2384 free, enough for a block of
        // 2048; at 15000 in use the feeder waits.
        const uint64_t used = m_written.load(std::memory_order_relaxed) - m_read.load(std::memory_order_acquire);
        if (kRingFrames - used >= static_cast<uint64_t>(kBlockFrames))
            return true;
        m_wake.wait_for(lock, std::chrono::milliseconds(4));
    }
    return false;
}

void MixFeed::feed(LONG from)
{
    m_control->Seek(from);
    while (waitForRoom()) {
        SAFEARRAY* block = nullptr;
        const HRESULT hr = m_control->ReadAudio(kBlockFrames, &block);
        size_t frames = 0;
        {
            const SafeArrayView<SHORT> samples(SUCCEEDED(hr) ? block : nullptr);  // unlocked before the destroy
            frames = samples.size() / static_cast<size_t>(m_channels);
            const uint64_t written = m_written.load(std::memory_order_relaxed);
            for (size_t done = 0; done < frames;) {
                // A block that crosses the end of the ring goes in as two runs: from 16000, 2048
                // frames split into 384 up to 16384 and 1664 from index 0.
                const size_t at = (written + done) % kRingFrames;
                const size_t run = std::min(frames - done, kRingFrames - at);
                std::memcpy(&m_ring[at * m_channels], samples.data() + done * m_channels,
                            run * m_channels * sizeof(int16_t));
                done += run;
            }
            m_written.store(written + frames, std::memory_order_release);
        }
        SafeArrayDestroy(block);
        if (frames == 0)
            break;  // MaxPos reached, or nothing more can be read
    }
    // Set after the last store to m_written, the order drained relies on.
    m_ended.store(true, std::memory_order_release);
}

size_t MixFeed::pull(int16_t* out, size_t frames)
{
    const uint64_t read = m_read.load(std::memory_order_relaxed);
    const uint64_t available = m_written.load(std::memory_order_acquire) - read;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(frames, available));
    for (size_t done = 0; done < count;) {
        const size_t at = (read + done) % kRingFrames;
        const size_t run = std::min(count - done, kRingFrames - at);
        std::memcpy(out + done * m_channels, &m_ring[at * m_channels], run * m_channels * sizeof(int16_t));
        done += run;
    }
    m_read.store(read + count, std::memory_order_release);
    return count;
}

bool MixFeed::drained() const
{
    // ended first: once it is set, written holds its final value.
    const bool ended = m_ended.load(std::memory_order_acquire);
    return ended && m_read.load(std::memory_order_acquire) == m_written.load(std::memory_order_acquire);
}

}  // namespace nuv::demo
