// Imports through the control wait for a worker of the import pool: the
// threads stay bounded, clips in view go first, waiting imports count as not
// done, and a stop or the control's end drops a waiting import unrun.
#include "audio/ImportFixture.h"
#include "audio/ImportPool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

namespace nuv::test {
namespace {

// Occupies every worker of the shared pool until released, one by one or all.
class PoolBlockers {
public:
    PoolBlockers()
    {
        audio::ImportPool& pool = audio::ImportPool::shared();
        for (int i = 0; i < pool.limit(); ++i)
            m_handles.push_back(pool.submit(std::make_shared<Blocker>(*this), true));
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_running == audio::ImportPool::shared().limit(); });
    }
    ~PoolBlockers()
    {
        release(1 << 20);
        for (const auto& handle : m_handles)
            audio::ImportPool::shared().cancel(handle);  // waits for the blocker to end
    }
    void release(int count)
    {
        std::lock_guard lock(m_mutex);
        m_passes += count;
        m_changed.notify_all();
    }

private:
    struct Blocker final : audio::ImportPool::Task {
        explicit Blocker(PoolBlockers& owner) : owner(owner) {}
        void run() override
        {
            std::unique_lock lock(owner.m_mutex);
            ++owner.m_running;
            owner.m_changed.notify_all();
            owner.m_changed.wait(lock, [&] { return owner.m_passes > 0; });
            --owner.m_passes;
        }
        PoolBlockers& owner;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_running = 0;
    int m_passes = 0;
    std::vector<audio::ImportPool::Handle> m_handles;
};

int threadsOfThisProcess()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
        if (key == "Threads:") {
            int count = 0;
            status >> count;
            return count;
        }
    return -1;
}

class ImportQueueTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        writeSawWav(dir / "short.wav", 48000, 4800);
    }
    ComPtr<IASelection> clipAt(LONG start)
    {
        ComPtr<IASelection> clip;
        EXPECT_EQ(line->AddSelection(clip.put()), S_OK);
        EXPECT_EQ(clip->SetPos(start, start + 4800), S_OK);
        return clip;
    }
    LONG indexOf(IASelection* s)
    {
        LONG count = 0;
        line->get_SelectionCount(&count);
        for (LONG i = 0; i < count; ++i) {
            ComPtr<IASelection> item;
            if (SUCCEEDED(line->get_Selection(i, item.put())) && item.get() == s)
                return i;
        }
        return -1;
    }
};

TEST_F(ImportQueueTest, FiveHundredImportsRunOnTheBoundedPoolAndAllFinish)
{
    const int before = threadsOfThisProcess();
    const int limit = audio::ImportPool::shared().limit();
    std::vector<ComPtr<IASelection>> clips;
    int most = 0;
    for (int i = 0; i < 500; ++i) {
        clips.push_back(clipAt(10000 + i * 5000));
        ASSERT_EQ(putFileName(clips.back().get(), (dir / "short.wav").string()), S_OK);
        most = std::max(most, threadsOfThisProcess());
    }
    for (const auto& clip : clips) {
        waitForImport(clip.get());
        most = std::max(most, threadsOfThisProcess());
    }
    for (const auto& clip : clips)
        EXPECT_EQ(samples(clip.get()), 4800);
    // The pool's workers and the progress ticker, nothing per import.
    EXPECT_LE(most, before + limit + 1);
    EXPECT_LE(audio::ImportPool::shared().mostRunning(), limit);
    EXPECT_EQ(timeLines->drawingJobs(), 0);
}

TEST_F(ImportQueueTest, AClipInViewIsImportedBeforeClipsOutOfView)
{
    const LONG viewStart = 0, viewEnd = 100000;
    ASSERT_EQ(control->SetViewRange(viewStart, viewEnd), S_OK);
    std::vector<ComPtr<IASelection>> hidden;
    ComPtr<IASelection> shown;
    {
        PoolBlockers blockers;
        for (int i = 0; i < 20; ++i) {
            hidden.push_back(clipAt(viewEnd + 100000 + i * 5000));
            ASSERT_FALSE(impl(hidden.back().get()).inView());
            ASSERT_EQ(putFileName(hidden.back().get(), (dir / "short.wav").string()), S_OK);
        }
        shown = clipAt(viewStart);
        ASSERT_TRUE(impl(shown.get()).inView());
        ASSERT_EQ(putFileName(shown.get(), (dir / "short.wav").string()), S_OK);
        // Percent counts the waiting imports as not done.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        site->pumpPostedWork();
        LONG percent = -1;
        ASSERT_EQ(control->get_Percent(&percent), S_OK);
        EXPECT_EQ(percent, 0);
        // One worker freed: it takes the clip in view first, and finishes it
        // before it takes any other.
        blockers.release(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (impl(shown.get()).importRunning() && std::chrono::steady_clock::now() < deadline) {
            site->pumpPostedWork();
            for (const auto& clip : hidden)
                ASSERT_TRUE(impl(clip.get()).importRunning() || !impl(shown.get()).importRunning());
        }
        ASSERT_FALSE(impl(shown.get()).importRunning());
    }
    for (const auto& clip : hidden)
        waitForImport(clip.get());
    EXPECT_EQ(samples(shown.get()), 4800);
}

TEST_F(ImportQueueTest, StopsAndTheControlsEndDropWaitingImportsUnrun)
{
    RecordingSink* sink = connect();
    std::vector<ComPtr<IASelection>> clips;
    std::set<std::filesystem::path> filesBefore;
    {
        PoolBlockers blockers;
        for (int i = 0; i < 30; ++i) {
            clips.push_back(clipAt(i * 5000));
            ASSERT_EQ(putFileName(clips.back().get(), (dir / "short.wav").string()), S_OK);
        }
        // A new import of a waiting clip replaces it; a deleted one is dropped.
        writeSawWav(dir / "other.wav", 48000, 2400);
        ASSERT_EQ(putFileName(clips[0].get(), (dir / "other.wav").string()), S_OK);
        ASSERT_EQ(line->DeleteSelection(indexOf(clips[1].get())), S_OK);
        EXPECT_FALSE(impl(clips[1].get()).importRunning());
        EXPECT_TRUE(impl(clips[2].get()).importRunning());
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            filesBefore.insert(entry.path());
        // The control goes with every import still waiting.
        inPlace(control)->SetSite(nullptr);
        control = nullptr;
        for (const auto& clip : clips)
            EXPECT_FALSE(impl(clip.get()).importRunning());
    }
    // Released workers find nothing of the control's left to run.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    site->pumpPostedWork();
    // No import ran: no peak file or working copy was written.
    std::set<std::filesystem::path> filesAfter;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        filesAfter.insert(entry.path());
    EXPECT_EQ(filesAfter, filesBefore);
    const auto ids = sink->ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), DISPID_StartDrawing), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), DISPID_EndDrawing), 1);
}

}  // namespace
}  // namespace nuv::test
