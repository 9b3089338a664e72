// A handler of ItemChange or ItemCheck may release the host's last
// reference to the control (and to the line) while a document is read: the
// reading member must not touch them afterwards.  (Caught by AddressSanitizer.)
#include "TempDir.h"
#include "control/SinkFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace nuv::test {
namespace {

class ReleaseWhileReading : public SinkControlTest {};

// The same line text has to raise both events: the cases waiting for ItemCheck and those waiting
// for ItemChange all read it, and each fails if its event does not come.
constexpr const char* kLineDocument =
    "<Effect><Caption>l</Caption><Checked>-1</Checked><Selections><Selection><Start>1</Start><End>9</End>"
    "</Selection><Selection><Start>20</Start><End>29</End></Selection></Selections></Effect>";

TEST_F(ReleaseWhileReading, ReadingMembersOutliveAHandlerThatReleasesTheControl)
{
    TempDir dir;
    TempDir::write(dir / "project.xml", std::string("<Lines><Items>") + kLineDocument + kLineDocument + "</Items></Lines>");
    struct Case {
        const char* name;
        DISPID event;
        // Both pointers are borrowed. The handler may free their objects during the call, so a
        // case must not use them after it.
        std::function<void(IATimeLines*, IATimeLine*)> act;
    };
    const Case cases[] = {
        {"PutXMLString/ItemChange", DISPID_ItemChange,
         [](IATimeLines* c, IATimeLine*) {
             c->PutXMLString(0, Bstr(std::string("<Lines><Items>") + kLineDocument + "</Items></Lines>").get());
         }},
        {"PutXMLString/ItemCheck", DISPID_ItemCheck,
         [](IATimeLines* c, IATimeLine*) {
             c->PutXMLString(0, Bstr(std::string("<Lines><Items>") + kLineDocument + "</Items></Lines>").get());
         }},
        {"Load/ItemChange", DISPID_ItemChange,
         [&](IATimeLines* c, IATimeLine*) { c->Load(0, Bstr(dir / "project.xml").get()); }},
        {"line put_XMLString/ItemCheck", DISPID_ItemCheck,
         [](IATimeLines*, IATimeLine* l) { l->put_XMLString(Bstr(kLineDocument).get()); }},
        {"line put_XMLString/ItemChange", DISPID_ItemChange,
         [](IATimeLines*, IATimeLine* l) { l->put_XMLString(Bstr(kLineDocument).get()); }},
        {"selection put_XMLString/ItemChange", DISPID_ItemChange,
         [](IATimeLines*, IATimeLine* l) {
             ComPtr<IASelection> clip;
             l->get_Selection(0, clip.put());
             IASelection* raw = clip.get();
             clip = nullptr;  // the line's reference is the last one the handler leaves
             raw->put_XMLString(Bstr("<Selection><Start>3</Start></Selection>").get());
         }},
        {"DuplicateSelection/ItemChange", DISPID_ItemChange,
         [](IATimeLines* c, IATimeLine* l) {
             ComPtr<IASelection> source;
             l->get_Selection(0, source.put());
             // source keeps its own reference through the call, so in this case only the control
             // and the line can go away, not the selection being copied.
             IASelection* sourceRef = source.get();
             IATimeLine* lineRef = l;
             IASelection* copy = nullptr;
             c->DuplicateSelection(0, &sourceRef, &lineRef, &copy);
             if (copy)
                 copy->Release();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The end of each pass clears control, so every later case builds a new one. timeLines
        // must be set again with it, or it would still point into the released object.
        if (!control) {
            control = createControl();
            ASSERT_TRUE(control);
            timeLines = &concrete(control);
        }
        ComPtr<IATimeLine> line = addLine();
        ComPtr<IASelection> clip;
        line->AddSelection(clip.put());
        // Drops the test's reference, which leaves the selection owned by its line. Releasing the
        // line can then destroy the selection too.
        clip = nullptr;
        RecordingSink* sink = connect();
        bool released = false;
        sink->onEvent = [&](DISPID id, DISPPARAMS*) {
            // The test on control makes the handler act once: the first matching event clears it,
            // and later ones pass through without effect.
            if (id == test.event && control) {
                control = nullptr;
                line = nullptr;
                released = true;
            }
        };
        // Taken before the call because the handler empties both smart pointers while act is still
        // running.
        IATimeLines* rawControl = control.get();
        IATimeLine* rawLine = line.get();
        test.act(rawControl, rawLine);
        // The handler captures locals of this pass by reference, so it is removed before they go
        // out of scope.
        sink->onEvent = nullptr;
        EXPECT_TRUE(released);
        line = nullptr;
        control = nullptr;
    }
}

}  // namespace
}  // namespace nuv::test
