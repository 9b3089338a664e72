// Hands the newest of a series of values from one writing thread to a
// reader, without a lock and without either side waiting for the other.
//
// Three slots: the writer fills its own, then swaps it with the middle one
// (marking it fresh); the reader, when the middle is fresh, swaps it with its
// own.  Each slot belongs to one side at a time, and the one atomic index
// word orders the hand-overs (acquire/release), so the slots need no atomics
// of their own:
//
//   writer:  slot[back] = v;  back  = exchange(middle, back | fresh)
//   reader:  if fresh:        front = exchange(middle, front); take slot[front]
//
// Writes are made from one thread at a time, reads likewise (the two may
// overlap).  A value the reader never took is dropped by a later write.
#pragma once

#include <atomic>
#include <optional>
#include <utility>

namespace nuv::audio {

template <class T>
class LatestValue {
public:
    void write(T value)
    {
        m_slots[m_back] = std::move(value);
        m_back = m_middle.exchange(m_back | kFresh, std::memory_order_acq_rel) & kIndex;
        m_slots[m_back] = T{};  // the value it held was never taken, or was taken and copied
        m_written.store(true, std::memory_order_release);
    }

    // The value written last, when it is newer than the one taken before.
    std::optional<T> takeNewer()
    {
        if (!(m_middle.load(std::memory_order_acquire) & kFresh))
            return std::nullopt;
        m_front = m_middle.exchange(m_front, std::memory_order_acq_rel) & kIndex;
        return std::exchange(m_slots[m_front], T{});
    }

    bool everWritten() const { return m_written.load(std::memory_order_acquire); }

private:
    static constexpr int kIndex = 3;
    static constexpr int kFresh = 4;

    T m_slots[3]{};
    int m_back = 0;   // the writer's
    int m_front = 1;  // the reader's
    std::atomic<int> m_middle{2};
    std::atomic<bool> m_written{false};
};

}  // namespace nuv::audio
