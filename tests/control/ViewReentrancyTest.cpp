// Members of the view and the collection whose events reach the host: a
// handler may release the last reference to the control, and the member that
// fired must not touch the control afterwards.  (Caught by AddressSanitizer.)
#include "SinkFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nuv;
using nuv::test::SinkControlTest;
using nuv::test::RecordingSink;

namespace {

// Each case drives one member of the control while the sink drops the fixture's reference from
// inside the event that member fires. Whatever the member does after firing then runs with that
// reference already gone.
class ReleaseInHandlerTest : public SinkControlTest {};

void selectOnScale(IATimeLines* control, LONG a, LONG c)
{
    // This reference ends with the helper, so a setup that selects on the scale holds none while
    // the act runs.
    ComPtr<IAScale> scale;
    ASSERT_EQ(control->get_Scale(scale.put()), S_OK);
    ASSERT_EQ(scale->SelectionRange(a, c), S_OK);
}

}  // namespace

TEST_F(ReleaseInHandlerTest, MembersOutliveAHandlerThatReleasesTheControl)
{
    struct Case {
        const char* name;
        DISPID event;
        std::function<void(IATimeLines*)> setup;
        std::function<void(IATimeLines*)> act;
    };
    const auto none = [](IATimeLines*) {};
    const Case cases[] = {
        {"SelectedIndex", DISPID_SelectItem, none, [](IATimeLines* c) { c->put_SelectedIndex(1); }},
        {"Delete", DISPID_SelectItem, [](IATimeLines* c) { c->put_SelectedIndex(1); },
         [](IATimeLines* c) { c->Delete(1); }},
        {"DeleteAll", DISPID_SelectItem, [](IATimeLines* c) { c->put_SelectedIndex(0); },
         [](IATimeLines* c) { c->DeleteAll(); }},
        {"ZoomIn", DISPID_ViewRangeChange, none, [](IATimeLines* c) { c->ZoomIn(); }},
        {"ZoomFull", DISPID_ViewRangeChange, none, [](IATimeLines* c) { c->ZoomFull(); }},
        {"SetViewRange", DISPID_ViewRangeChange, none, [](IATimeLines* c) { c->SetViewRange(10, 200000); }},
        {"MinPos", DISPID_PosChange, none, [](IATimeLines* c) { c->put_MinPos(500); }},
        {"MaxPos", DISPID_PosChange, [](IATimeLines* c) { selectOnScale(c, 100, 200); },
         [](IATimeLines* c) { c->put_MaxPos(500000); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The handler of the previous case emptied the fixture's pointer. The concrete pointer
        // must be renewed along with it, or it would still refer to the released control.
        if (!control) {
            control = test::createControl();
            ASSERT_TRUE(control);
            timeLines = &test::concrete(control);
        }
        activate().setClientSize(SIZE{867, 200});
        addLine();
        addLine();
        test.setup(control.get());
        // Connecting after the setup keeps the setup's own events away from the handler, which
        // would otherwise release the control before the act.
        RecordingSink* sink = connect();
        bool released = false;
        sink->onEvent = [&](DISPID id, DISPPARAMS*) {
            if (id == test.event && control) {
                control = nullptr;
                released = true;
            }
        };
        // A raw pointer adds no reference, so the call itself does not keep the control alive. The
        // test on control in the handler limits the release to the first matching event.
        IATimeLines* raw = control.get();
        test.act(raw);
        // The handler captures locals of this iteration by reference, so it is detached before
        // they go out of scope.
        sink->onEvent = nullptr;
        EXPECT_TRUE(released);
        if (control) {  // the event did not come: start the next case afresh
            test::inPlace(control)->SetSite(nullptr);
            control = nullptr;
        }
    }
}
