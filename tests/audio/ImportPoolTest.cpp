// The import pool: its limit, its order, and stops of waiting and running work.
#include "audio/ImportPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace nuv::test {
namespace {

using audio::ImportPool;

// Tasks that wait at a gate the test opens, and record what ran.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // A counter, not a flag: each task that gets through uses up one pass, and passes left over
    // stay for tasks that start later.
    int passes = 0;        // tasks allowed through
    int running = 0;
    int mostRunning = 0;
    std::vector<int> order;

    void open(int count)
    {
        std::lock_guard lock(mutex);
        passes += count;
        changed.notify_all();
    }
    bool waitRunning(int count)
    {
        std::unique_lock lock(mutex);
        // Gives false after ten seconds, so a count that is never reached ends in a failed
        // assertion and not in an endless wait here.
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return running >= count; });
    }
    bool waitDone(size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return order.size() >= count; });
    }
};

class GatedTask final : public ImportPool::Task {
public:
    GatedTask(Gate& gate, int id) : m_gate(gate), m_id(id) {}
    void run() override
    {
        std::unique_lock lock(m_gate.mutex);
        m_gate.mostRunning = std::max(m_gate.mostRunning, ++m_gate.running);
        m_gate.changed.notify_all();
        // The wait lets go of the mutex, so other tasks can enter and be counted while this one
        // still counts as running.
        m_gate.changed.wait(lock, [&] { return m_gate.passes > 0; });
        --m_gate.passes;
        --m_gate.running;
        m_gate.order.push_back(m_id);
        // Tasks and the test wait on the same condition variable, so every waiter is woken; a
        // single wake-up could go to a task and miss the test.
        m_gate.changed.notify_all();
    }

private:
    Gate& m_gate;
    int m_id;
};

TEST(ImportPool, FiveHundredTasksRunAtMostTheLimitAtOnceAndAllRun)
{
    // Declared before the pool and so destroyed after it, since the tasks keep a reference to the
    // gate.
    Gate gate;
    ImportPool pool(3);
    std::vector<ImportPool::Handle> handles;
    for (int i = 0; i < 500; ++i)
        handles.push_back(pool.submit(std::make_shared<GatedTask>(gate, i), false));
    ASSERT_TRUE(gate.waitRunning(3));
    // Three tasks are held at the gate without a pass, so the count stands still at 500 - 3 = 497.
    EXPECT_EQ(pool.waiting(), 497);
    gate.open(500);
    ASSERT_TRUE(gate.waitDone(500));
    EXPECT_EQ(gate.mostRunning, 3);
    EXPECT_EQ(pool.mostRunning(), 3);
}

TEST(ImportPool, UrgentTasksGoFirstAndTheRestKeepTheirOrder)
{
    Gate gate;
    ImportPool pool(1);
    std::vector<ImportPool::Handle> handles;
    handles.push_back(pool.submit(std::make_shared<GatedTask>(gate, 0), false));
    // Task 0 must hold the only worker before the rest are submitted; otherwise the order would
    // depend on when the worker picks its first task.
    ASSERT_TRUE(gate.waitRunning(1));
    for (int id : {1, 2, 3})
        handles.push_back(pool.submit(std::make_shared<GatedTask>(gate, id), false));
    handles.push_back(pool.submit(std::make_shared<GatedTask>(gate, 10), true));
    handles.push_back(pool.submit(std::make_shared<GatedTask>(gate, 4), false));
    handles.push_back(pool.submit(std::make_shared<GatedTask>(gate, 11), true));
    gate.open(7);
    ASSERT_TRUE(gate.waitDone(7));
    EXPECT_EQ(gate.order, (std::vector<int>{0, 10, 11, 1, 2, 3, 4}));
}

TEST(ImportPool, ACancelledWaitingTaskNeverRunsAndACancelledRunningOneIsWaitedFor)
{
    Gate gate;
    ImportPool pool(1);
    auto waiting = std::make_shared<GatedTask>(gate, 2);
    const std::weak_ptr<GatedTask> waitingAlive = waiting;
    const ImportPool::Handle first = pool.submit(std::make_shared<GatedTask>(gate, 1), false);
    // The test gives up its own reference here, so the weak pointer expires as soon as nothing
    // else holds the task.
    const ImportPool::Handle second = pool.submit(std::move(waiting), false);
    ASSERT_TRUE(gate.waitRunning(1));
    pool.cancel(second);
    EXPECT_TRUE(waitingAlive.expired());  // the pool let go of it at once
    EXPECT_EQ(pool.waiting(), 0);

    std::atomic<bool> cancelled{false};
    // The cancel blocks until the task ends, and the task ends only once the gate opens; called on
    // the test's own thread, it would never return.
    std::thread stopper([&] {
        pool.cancel(first);
        cancelled = true;
    });
    // Gives a cancel that returns too early the time to set the flag.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(cancelled.load());  // the running task has not ended yet
    gate.open(1);
    stopper.join();
    EXPECT_TRUE(cancelled.load());
    std::lock_guard lock(gate.mutex);
    EXPECT_EQ(gate.order, std::vector<int>{1});
}

TEST(ImportPool, TheEndOfThePoolDropsWhatWaitsAndWaitsForWhatRuns)
{
    Gate gate;
    std::vector<ImportPool::Handle> handles;
    // Outlives the pool's block: the pool's destructor waits for two tasks that only this thread
    // lets through.
    std::thread opener;
    {
        ImportPool pool(2);
        for (int i = 0; i < 50; ++i)
            handles.push_back(pool.submit(std::make_shared<GatedTask>(gate, i), false));
        ASSERT_TRUE(gate.waitRunning(2));
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Passes for all 50, so a waiting task that was wrongly started would also finish and
            // push the count above two.
            gate.open(50);
        });
    }
    opener.join();
    std::lock_guard lock(gate.mutex);
    EXPECT_EQ(gate.order.size(), 2u);
}

TEST(ImportPool, TheDefaultLimitIsAtLeastTwoAndTheSettingOnlyLowersIt)
{
    // hardware_concurrency may return 0 when the number is unknown; the expected limit is then 2.
    const int hardware = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    struct Case {
        const char* setting;
        int expected;
    };
    // With 8 hardware threads, "1" gives 1, while "100000", "0", "-3" and "2x" all give 8: a
    // number with trailing text is ignored, not read as 2.
    for (const Case& c : {Case{nullptr, hardware}, Case{"1", 1}, Case{"100000", hardware}, Case{"0", hardware},
                          Case{"-3", hardware}, Case{"2x", hardware}}) {
        if (c.setting)
            setenv("NUV_IMPORT_THREADS", c.setting, 1);
        else
            unsetenv("NUV_IMPORT_THREADS");
        EXPECT_EQ(ImportPool::defaultLimit(), c.expected) << (c.setting ? c.setting : "(unset)");
    }
    // The environment belongs to the whole process, so the last case's setting must not reach
    // later tests.
    unsetenv("NUV_IMPORT_THREADS");
}

}  // namespace
}  // namespace nuv::test
