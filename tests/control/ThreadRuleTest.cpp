// The one thread rule: the control and its objects answer only their UI
// thread; the mixdown reader is not bound to it; no exception leaves a member.
#include "ControlFixture.h"

#include "model/UiThread.h"
#include "support/CoCreate.h"

#include <nuv/BstrUtf8.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace nuv::test {
namespace {

// Debug builds assert on a wrong-thread call; these tests make such calls on purpose.
class WrongThreadCalls : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        model::setWrongThreadAssertion(false);
    }
    void TearDown() override
    {
        model::setWrongThreadAssertion(true);
        ControlTest::TearDown();
    }

    static HRESULT onOtherThread(const std::function<HRESULT()>& call)
    {
        HRESULT result = S_OK;
        std::thread([&] { result = call(); }).join();
        return result;
    }
};

TEST_F(WrongThreadCalls, EveryKindOfMemberIsRefusedAndChangesNothing)
{
    ComPtr<IATimeLine> line = addLine();
    ComPtr<IASelection> selection = addSelection(line.get());
    ComPtr<IAMarkers> markers;
    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Markers(markers.put()), S_OK);
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    HeadlessSite other(SIZE{100, 100}, true);

    const std::vector<std::pair<const char*, std::function<HRESULT()>>> calls = {
        {"control put", [&] { return control->put_MinPos(-500); }},
        {"control get", [&] {
             LONG count = -1;
             return control->get_Count(&count);
         }},
        {"control method", [&] {
             ComPtr<IATimeLine> added;
             return control->Add(added.put());
         }},
        {"control site", [&] { return inPlace(control)->SetSite(&other); }},
        {"control document", [&] {
             Bstr document("<Lines></Lines>");
             return control->PutXMLString(0, document.get());
         }},
        {"line", [&] { return line->put_Height(77); }},
        {"line document", [&] {
             BSTR text = nullptr;
             const HRESULT hr = line->get_XMLString(&text);
             SysFreeString(text);
             return hr;
         }},
        {"line collection", [&] {
             ComPtr<IASelection> added;
             return line->AddSelection(added.put());
         }},
        {"selection", [&] { return selection->put_StartPos(123); }},
        {"markers", [&] {
             LONG index = -1;
             return markers->Add(5000, &index);
         }},
        {"scale", [&] { return scale->put_Visible(VARIANT_FALSE); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(onOtherThread(call), RPC_E_WRONG_THREAD) << name;

    LONG value = 0;
    EXPECT_EQ(control->get_MinPos(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(control->get_Count(&value), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(line->get_Height(&value), S_OK);
    EXPECT_EQ(value, 60);
    EXPECT_EQ(line->get_SelectionCount(&value), S_OK);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(selection->get_StartPos(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(markers->get_Count(&value), S_OK);
    EXPECT_EQ(value, 0);
    VARIANT_BOOL visible = VARIANT_FALSE;
    EXPECT_EQ(scale->get_Visible(&visible), S_OK);
    EXPECT_NE(visible, VARIANT_FALSE);
    WindowSite* current = nullptr;
    EXPECT_EQ(inPlace(control)->GetSite(&current), S_OK);
    EXPECT_EQ(current, nullptr);
}

// BeginReading snapshots the arrangement on the UI thread; the reads that
// follow may come from any thread.  A read off the UI thread with no
// snapshot to read is refused: it would read the live arrangement.
TEST_F(WrongThreadCalls, TheMixdownReaderReadsItsSnapshotFromAnyThread)
{
    const auto readBlock = [&] {
        SAFEARRAY* block = nullptr;
        const HRESULT hr = control->ReadAudio(16, &block);
        if (block)
            SafeArrayDestroy(block);
        return hr;
    };
    EXPECT_EQ(onOtherThread(readBlock), RPC_E_WRONG_THREAD);
    EXPECT_EQ(onOtherThread([&] { return control->BeginReading(2); }), RPC_E_WRONG_THREAD);

    ASSERT_EQ(control->BeginReading(2), S_OK);
    EXPECT_EQ(onOtherThread([&] { return control->Seek(0); }), S_OK);
    EXPECT_EQ(onOtherThread(readBlock), S_OK);
    EXPECT_EQ(onOtherThread([&] { return control->EndReading(); }), S_OK);
}

// A selection a host creates on a worker belongs to that worker until a line
// on the UI thread adopts it; from then on it belongs to the UI thread.
TEST_F(WrongThreadCalls, AnAdoptedObjectMovesToTheControlsThread)
{
    ComPtr<IATimeLine> line = addLine();
    ComPtr<IASelection> selection;
    std::thread([&] { selection = coCreate<IASelection>(CLSID_CASelection); }).join();
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->put_EndPos(100), RPC_E_WRONG_THREAD);

    IASelection* given = selection.get();
    ASSERT_EQ(line->AddSelection(&given), S_OK);
    ASSERT_EQ(given, selection.get());
    EXPECT_EQ(selection->put_EndPos(100), S_OK);
    EXPECT_EQ(onOtherThread([&] { return selection->put_EndPos(200); }), RPC_E_WRONG_THREAD);
}

// Four threads drive the control while its UI thread edits it: each of their
// calls is refused, and the UI thread's edits all land.  Under the thread
// sanitizer this also shows that a refused call touches no state.
TEST_F(WrongThreadCalls, ConcurrentCallersAreRefusedWhileTheUiThreadEdits)
{
    activate();
    ComPtr<IATimeLine> line = addLine();
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            while (!stop) {
                LONG value = 0;
                ComPtr<IATimeLine> added;
                const HRESULT results[] = {control->put_MaxPos(2000000 + t), control->get_Count(&value),
                                           control->Add(added.put()), line->put_Caption(nullptr), control->ZoomIn()};
                for (HRESULT hr : results)
                    (hr == RPC_E_WRONG_THREAD ? refused : other)++;
            }
        });
    }
    for (LONG i = 0; i < 200; ++i) {
        ComPtr<IATimeLine> added;
        EXPECT_EQ(control->Add(added.put()), S_OK);
        EXPECT_EQ(control->put_MaxPos(1000000 + i), S_OK);
    }
    stop = true;
    for (std::thread& worker : workers)
        worker.join();

    EXPECT_GT(refused.load(), 0);
    EXPECT_EQ(other.load(), 0);
    LONG count = 0;
    EXPECT_EQ(control->get_Count(&count), S_OK);
    EXPECT_EQ(count, 201);
    LONG maxPos = 0;
    EXPECT_EQ(control->get_MaxPos(&maxPos), S_OK);
    EXPECT_EQ(maxPos, 1000199);
}

// Background jobs that start and end on workers leave the lines to the UI
// thread, with a window (the frames are posted) and without one (nothing is
// drawn; only the flags the next frame reads are set).  The sanitizer build
// sees any walk of the lines from a worker here.
TEST_F(ControlTest, JobsEndingOnWorkersNeverTouchTheLines)
{
    for (const bool withSite : {false, true}) {
        if (withSite)
            activate();
        std::atomic<bool> done{false};
        std::thread worker([&] {
            for (int i = 0; i < 50; ++i) {
                timeLines->startDrawing();
                timeLines->endDrawing();
            }
            done = true;
        });
        while (!done) {
            ComPtr<IATimeLine> line;
            ASSERT_EQ(control->Add(line.put()), S_OK);
            addSelection(line.get());
            if (site)
                site->pumpPostedWork();
        }
        worker.join();
        if (site)
            site->pumpPostedWork();
        EXPECT_EQ(timeLines->drawingJobs(), 0);
        EXPECT_EQ(timeLines->drawing().percent(), 100);
        EXPECT_TRUE(timeLines->frames().lineCacheEnabled());
    }
}

#ifndef NDEBUG
// In a debug build a wrong-thread call is a failed assertion unless a test turned it off.
TEST(WrongThreadAssertion, StopsADebugBuild)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ComPtr<IATimeLines> control = createControl();
    ASSERT_TRUE(control);
    EXPECT_DEATH(std::thread([&] { control->put_MinPos(5); }).join(), "UI thread");
}
#endif

TEST(MemberBoundary, ExceptionsBecomeStatusCodes)
{
    const model::UiThread thread;
    EXPECT_EQ(model::uiMember(thread, []() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(model::uiMember(thread, []() -> HRESULT { throw std::length_error("vector"); }), E_OUTOFMEMORY);
    EXPECT_EQ(model::uiMember(thread, []() -> HRESULT { throw std::runtime_error("x"); }), E_FAIL);
    EXPECT_EQ(model::uiMember(thread, []() -> HRESULT { throw 7; }), E_FAIL);
    EXPECT_EQ(model::uiMember(thread, [] { return S_FALSE; }), S_FALSE);
}

}  // namespace
}  // namespace nuv::test
