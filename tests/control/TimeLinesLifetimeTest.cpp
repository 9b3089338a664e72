/*
 * Exercises how a control is built, torn down and handed out, and how its drawing jobs move
 * between threads. The creation and teardown tests compare a process-wide count of live objects
 * before and after, so references a test still holds must go before the closing comparison. The
 * drawing tests start and end jobs on the test thread or on a worker, then call pumpPostedWork on
 * the headless site, which runs the queued work on the test thread. A recording sink, attached
 * through advise, collects the event ids whose order is compared.
 */
#include "ControlFixture.h"
#include "RecordingSink.h"

#include "model/Line.h"
#include "model/Scale.h"
#include "model/Selection.h"
#include "platform/com/ClassTable.h"
#include "support/RefusingSite.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace nuv;
using nuv::test::ControlTest;
using nuv::test::RecordingSink;

namespace {

// Connects the sink to the control's event connection point. The callers drop the returned cookie
// and never unadvise, so the connection ends with the control; a test keeps its own reference to
// the sink in order to read events after that.
DWORD advise(IATimeLines* control, RecordingSink* sink)
{
    ComPtr<IConnectionPointContainer> container;
    control->QueryInterface(IID_IConnectionPointContainer, container.putVoid());
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put()), S_OK);
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
    return cookie;
}

}  // namespace

TEST(ControlCreation, FailsWithTheErrorOfAnOptionObjectThatCannotBeCreated)
{
    auto& table = com::ClassTable::instance();
    const long before = com::liveObjectCount().load();
    // Each pass makes a different option class refuse creation, so the control's construction
    // fails on a different object each time.
    for (const CLSID* option : {&CLSID_CAScrollBarOptions, &CLSID_CAScale, &CLSID_CAMarkers}) {
        table.setCreationFailure(*option, E_OUTOFMEMORY);
        // A non-null dummy: the null check below then proves that the failed creation cleared the
        // pointer.
        IATimeLines* control = reinterpret_cast<IATimeLines*>(0x1);
        EXPECT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                   reinterpret_cast<void**>(&control)),
                  E_OUTOFMEMORY);
        EXPECT_EQ(control, nullptr);
        // Clearing inside the loop keeps each pass to one failing class and lets the final
        // createControl succeed.
        table.clearCreationFailures();
        // Everything made before the failure was released again.
        EXPECT_EQ(com::liveObjectCount().load(), before);
    }
    ComPtr<IATimeLines> control = nuv::test::createControl();
    EXPECT_TRUE(control);
}

TEST(ControlCreation, AnswersItsInterfacesAndRefusesOthers)
{
    ComPtr<IATimeLines> control = nuv::test::createControl();
    ASSERT_TRUE(control);
    EXPECT_TRUE(control.as<IDispatch>());
    EXPECT_TRUE(control.as<IConnectionPointContainer>());
    EXPECT_TRUE(control.as<INuvInPlaceControl>());
    EXPECT_FALSE(control.as<IATimeLine>());
    // COM requires a query for IUnknown to give the same pointer whichever interface it goes
    // through, so one query uses a secondary interface and the other the primary one.
    ComPtr<IUnknown> viaOther;
    control.as<INuvInPlaceControl>()->QueryInterface(IID_IUnknown, viaOther.putVoid());
    ComPtr<IUnknown> viaPrimary;
    control->QueryInterface(IID_IUnknown, viaPrimary.putVoid());
    EXPECT_EQ(viaOther.get(), viaPrimary.get());  // one identity
}

TEST(ControlTeardown, ReleasesEverythingItOwnsAndFiresEndDrawing)
{
    const long before = com::liveObjectCount().load();
    RecordingSink* sink = RecordingSink::make();
    ComPtr<IATimeLine> keptLine;
    ComPtr<IAScale> keptScale;
    {
        ComPtr<IATimeLines> control = nuv::test::createControl();
        advise(control.get(), sink);
        for (int i = 0; i < 3; ++i) {
            ComPtr<IATimeLine> line = nuv::test::adoptLine(nuv::test::concrete(control));
            ASSERT_TRUE(line);
            ComPtr<IASelection> selection;
            ASSERT_EQ(line->AddSelection(selection.put()), S_OK);
            // The middle line outlives the control while its neighbours do not, so the teardown
            // has to detach one line and release two.
            if (i == 1)
                keptLine = line;
        }
        ASSERT_EQ(control->get_Scale(keptScale.put()), S_OK);
        // Drops what was recorded while the lines were filled, leaving the teardown's own events.
        sink->events.clear();
    }
    // No drawing job was started here, yet the teardown fires EndDrawing once.
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_EndDrawing}));

    // What the host still holds lives on, detached and usable.
    auto* line = com::implementationOf<model::Line>(keptLine.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->control(), nullptr);
    EXPECT_EQ(com::implementationOf<model::Scale>(keptScale.get())->control(), nullptr);
    Bstr caption("after");
    EXPECT_EQ(keptLine->put_Caption(caption.get()), S_OK);
    EXPECT_EQ(keptScale->put_Visible(VARIANT_FALSE), S_OK);

    // The kept line and scale have to go before the count can return to its starting value.
    keptLine = nullptr;
    keptScale = nullptr;
    sink->Release();
    EXPECT_EQ(com::liveObjectCount().load(), before);
}

TEST(ControlTeardown, AHandlerReferencingTheControlInsideTheLastEventDoesNotReenterTheTeardown)
{
    const long before = com::liveObjectCount().load();
    RecordingSink* sink = RecordingSink::make();
    int endDrawings = 0;
    HRESULT queried = S_OK;
    IATimeLines* raw = nullptr;  // outlives the reference below: the handler runs in its release
    {
        ComPtr<IATimeLines> control = nuv::test::createControl();
        advise(control.get(), sink);
        raw = control.get();
        sink->onEvent = [&](DISPID id, DISPPARAMS*) {
            if (id != DISPID_EndDrawing)
                return;
            // The reference taken and dropped below brings the count back down while the control
            // is already being destroyed. If that release began a second teardown, EndDrawing
            // would fire again and endDrawings would pass 1.
            ++endDrawings;
            { ComPtr<IATimeLines> keepAlive(raw); }
            ComPtr<IDispatch> asDispatch;
            queried = raw->QueryInterface(IID_IDispatch, asDispatch.putVoid());
        };
    }
    EXPECT_EQ(endDrawings, 1);
    EXPECT_EQ(queried, E_NOINTERFACE);  // a control being destroyed hands out no new reference
    // The handler captures this test's locals by reference, so it is dropped before they go.
    sink->onEvent = nullptr;
    sink->Release();
    EXPECT_EQ(com::liveObjectCount().load(), before);
}

TEST_F(ControlTest, DrawingJobsBracketStartAndEndDrawing)
{
    RecordingSink* sink = RecordingSink::make();
    advise(control.get(), sink);
    HeadlessSite& s = activate();
    // A value other than 100 shows which endDrawing call resets the percent: the first leaves 40
    // because one job remains, the second sets 100.
    timeLines->drawing().setPercent(40);

    timeLines->startDrawing();
    timeLines->startDrawing();  // a second job: no second StartDrawing
    EXPECT_FALSE(timeLines->frames().lineCacheEnabled());
    EXPECT_EQ(timeLines->drawingJobs(), 2);
    timeLines->endDrawing();
    EXPECT_EQ(timeLines->drawing().percent(), 40);
    // Read between the two ends, so the one extra frame belongs to the end of the last job.
    const int presented = s.presentCount();
    timeLines->endDrawing();
    EXPECT_EQ(timeLines->drawing().percent(), 100);
    EXPECT_TRUE(timeLines->frames().lineCacheEnabled());
    EXPECT_EQ(s.presentCount(), presented + 1);
    timeLines->endDrawing();  // no job left: nothing happens
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_StartDrawing, DISPID_EndDrawing}));
    sink->Release();
}

TEST_F(ControlTest, ProgressTicksRecomputePercentOnTheUiThread)
{
    HeadlessSite& s = activate();
    auto line = addLine();
    auto a = addSelection(line.get());
    auto b = addSelection(line.get());
    auto c = addSelection(line.get());
    com::implementationOf<model::Selection>(a.get())->state().peakPercent = 10;
    com::implementationOf<model::Selection>(b.get())->state().peakPercent = 25;  // c reports none (-1)

    const int before = s.presentCount();
    std::thread worker([&] { timeLines->startDrawing(); });  // a job begun by an import thread
    // The worker has finished before the wait begins, so the ticks counted below do not come from
    // it but from the control's own progress thread.
    worker.join();
    // Wait for the progress thread to queue a tick (it never runs one itself).
    for (int i = 0; i < 200 && s.pendingWork() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait gives up after about one second (200 rounds of 5 ms); if too little was queued by
    // then, the test stops here.
    ASSERT_GE(s.pendingWork(), 3u);  // the first frame, StartDrawing and at least one tick
    EXPECT_EQ(s.presentCount(), before);  // the worker rendered nothing itself
    s.pumpPostedWork();
    EXPECT_GE(s.presentCount(), before + 2);
    EXPECT_EQ(timeLines->drawing().percent(), 17);  // (10 + 25) / 2, truncated

    com::implementationOf<model::Selection>(a.get())->state().peakPercent = -1;
    com::implementationOf<model::Selection>(b.get())->state().peakPercent = -1;
    // Called directly on the test thread, so the result does not depend on the next tick.
    timeLines->updatePercent();
    EXPECT_EQ(timeLines->drawing().percent(), 100);  // none reports one
    timeLines->endDrawing();
    (void)c;
}

TEST_F(ControlTest, JobEndedOnAWorkerFinishesOnTheUiThread)
{
    HeadlessSite& s = activate();
    RecordingSink* sink = RecordingSink::make();
    advise(control.get(), sink);
    auto line = addLine();
    addSelection(line.get());
    timeLines->startDrawing();
    timeLines->drawing().setPercent(40);
    // Runs the work queued by the start, so that the counts and events below measure the end of
    // the job alone.
    s.pumpPostedWork();
    sink->events.clear();

    const int before = s.presentCount();
    // Off the UI thread endDrawing only queues the finishing work. The join makes sure the call
    // has returned before the state is checked.
    std::thread([&] { timeLines->endDrawing(); }).join();
    // The worker touched neither the lines nor the window.
    EXPECT_EQ(timeLines->drawing().percent(), 40);
    EXPECT_FALSE(timeLines->frames().lineCacheEnabled());
    EXPECT_EQ(s.presentCount(), before);
    EXPECT_TRUE(sink->events.empty());

    s.pumpPostedWork();
    EXPECT_EQ(timeLines->drawing().percent(), 100);
    EXPECT_TRUE(timeLines->frames().lineCacheEnabled());
    EXPECT_EQ(s.presentCount(), before + 1);
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_EndDrawing}));

    // A finishing frame still queued when the host lets go does nothing.
    timeLines->startDrawing();
    std::thread([&] { timeLines->endDrawing(); }).join();
    line = nullptr;
    // This destroys the control, since timeLines holds no reference; timeLines must not be used
    // from here on. The pump below then runs the queued work with its control gone.
    control = nullptr;
    s.pumpPostedWork();
    sink->Release();
}

TEST_F(ControlTest, ReleasingWhileDrawingJobsRunStopsTheProgressThread)
{
    HeadlessSite& s = activate();
    RecordingSink* sink = RecordingSink::make();
    advise(control.get(), sink);
    timeLines->startDrawing();
    // Gives the progress thread time to run, so that the release meets a live thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    control = nullptr;  // joins the thread; queued ticks find the control gone
    s.pumpPostedWork();
    // The job was never ended by the test; its EndDrawing comes from the teardown.
    EXPECT_EQ(sink->ids(), (std::vector<DISPID>{DISPID_StartDrawing, DISPID_EndDrawing}));
    sink->Release();
}

namespace {

}  // namespace

TEST_F(ControlTest, AProgressTickTheSiteCannotQueueIsDroppedAndTheTickerGoesOn)
{
    auto refusing = std::make_unique<nuv::test::RefusingSite>();
    // Stays valid after the move below, which passes ownership to the fixture but leaves the
    // object where it is.
    nuv::test::RefusingSite& s = *refusing;
    site = std::move(refusing);
    nuv::test::inPlace(control)->SetSite(site.get());
    timeLines->startDrawing();
    std::this_thread::sleep_for(std::chrono::milliseconds(180));
    EXPECT_GT(s.posts.load(), 1);  // every tick was tried, none ended the process
    // No post is left counted as under way: the site can still change.
    EXPECT_EQ(nuv::test::inPlace(control)->SetSite(nullptr), S_OK);
    // With the site gone there is nothing to queue on, and the end still completes: the job count
    // reaches 0 and the percent 100.
    timeLines->endDrawing();
    EXPECT_EQ(timeLines->drawingJobs(), 0);
    EXPECT_EQ(timeLines->drawing().percent(), 100);
}

// Declared here so that the test can call the entry points directly instead of going through
// CoCreateInstance.
extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
extern "C" HRESULT DllCanUnloadNow();

TEST(ServerEntryPoints, HandOutClassObjectsAndReportLiveObjects)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(CLSID_CATimeLines, IID_IClassFactory, factory.putVoid()), S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);  // the class object itself is alive
    ComPtr<IATimeLines> control;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IATimeLines, control.putVoid()), S_OK);
    EXPECT_TRUE(control);
    control = nullptr;
    factory = nullptr;
    // The answer covers the whole module, so this also relies on earlier tests having released
    // their objects.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    ComPtr<IClassFactory> none;
    // An interface id stands where a class id belongs; it names no class and is refused.
    EXPECT_NE(DllGetClassObject(IID_IATimeLines, IID_IClassFactory, none.putVoid()), S_OK);
}
