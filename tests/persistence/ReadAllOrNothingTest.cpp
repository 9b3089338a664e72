// Reading a document is all or nothing: when memory runs out or a line or
// selection cannot be created, the member fails and the objects keep what
// they held.  Failures are injected at every allocation in turn (a test
// operator new that fails its Nth call) and through the class table.
#include "PersistenceFixture.h"

#include "platform/com/ClassTable.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

// AddressSanitizer and ThreadSanitizer keep operator new for themselves; the
// allocation countdown runs in the other builds.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NUV_SANITIZER_OWNS_NEW 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NUV_SANITIZER_OWNS_NEW 1
#endif

namespace {

// -1: no failure; else the number of allocations that still succeed before one fails.
std::atomic<long> g_allocationsBeforeFailure{-1};
std::atomic<bool> g_failed{false};

[[maybe_unused]] void* allocate(std::size_t size)
{
    long left = g_allocationsBeforeFailure.load(std::memory_order_relaxed);
    while (left >= 0) {
        if (g_allocationsBeforeFailure.compare_exchange_weak(left, left - 1)) {
            if (left == 0) {
                g_failed = true;
                throw std::bad_alloc();
            }
            break;
        }
    }
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

}  // namespace

#ifndef NUV_SANITIZER_OWNS_NEW
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
#endif

namespace nuv::test {
namespace {

ComPtr<IATimeLines> newControl()
{
    ComPtr<IATimeLines> control;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid());
    // No working folder: a selection that reads a FileName takes a working
    // name there, and a name taken by a run that failed for memory would
    // move every later run's names (and allocations) on.
    control->put_WorkingDir(Bstr("").get());
    return control;
}

std::string documentOf(IATimeLines* control)
{
    Bstr text;
    EXPECT_EQ(control->GetXMLString(0, text.put()), S_OK);
    return text.utf8();
}

constexpr const char* kSelection =
    "<Selection><Start>5</Start><End>90</End><Text>clip text</Text><FileName>a.wav</FileName>"
    "<EnvelopeValues><V><ValueX>0</ValueX><ValueY>3</ValueY></V><V><ValueX>40</ValueX><ValueY>-4</ValueY></V>"
    "<V><ValueX>90</ValueX><ValueY>1</ValueY></V></EnvelopeValues>"
    "<Params Count=\"2\"><Param Type=\"8\">a tag</Param><Param Type=\"5\">0.25</Param></Params></Selection>";

std::string lineDocument(const char* caption)
{
    return std::string("<Effect><Caption>") + caption + "</Caption><Checked>0</Checked><Selections>" + kSelection +
           kSelection + "</Selections><Params Count=\"1\"><Param Type=\"3\">7</Param></Params></Effect>";
}

// A read set up afresh: the member to call, and the state it changes.
struct Scenario {
    std::function<HRESULT()> read;
    std::function<std::string()> state;
};

// Fails the Nth allocation of a fresh scenario's read for N = 0, 1, ...
// until one runs through.  A run either answers E_OUTOFMEMORY and leaves the
// state as it was, or succeeds (a failure the objects are built to live
// with: a colour object missing, an event left out) with the state of a
// read without failures.
void readUnderEveryAllocationFailure(const std::function<Scenario()>& make)
{
#ifdef NUV_SANITIZER_OWNS_NEW
    GTEST_SKIP() << "the allocation countdown needs operator new";
#endif
    const Scenario clean = make();
    const std::string initial = clean.state();
    ASSERT_EQ(clean.read(), S_OK);
    const std::string complete = clean.state();
    ASSERT_NE(complete, initial);
    for (long n = 0;; ++n) {
        const Scenario scenario = make();
        g_failed = false;
        g_allocationsBeforeFailure = n;
        const HRESULT hr = scenario.read();
        g_allocationsBeforeFailure = -1;
        if (hr == S_OK) {
            ASSERT_EQ(scenario.state(), complete) << "allocation " << n;
        } else {
            ASSERT_EQ(hr, E_OUTOFMEMORY) << "allocation " << n;
            ASSERT_EQ(scenario.state(), initial) << "allocation " << n;
        }
        if (!g_failed)
            return;
    }
}

TEST(ReadAllOrNothing, ControlDocumentUnderEveryAllocationFailure)
{
    const Bstr text(std::string("<Lines><MinPos>-50</MinPos><Chamfer>2</Chamfer><Items>") + lineDocument("one") +
                    lineDocument("two") + "</Items></Lines>");
    readUnderEveryAllocationFailure([&] {
        ComPtr<IATimeLines> control = newControl();
        ComPtr<IATimeLine> kept;
        control->Add(kept.put());
        kept->put_XMLString(Bstr(lineDocument("kept")).get());
        return Scenario{[control, &text] { return control->PutXMLString(0, text.get()); },
                        [control] { return documentOf(control.get()); }};
    });
}

TEST(ReadAllOrNothing, LineAndSelectionDocumentsUnderEveryAllocationFailure)
{
    const Bstr lineText(lineDocument("read"));
    const auto lineOfControl = [] {
        ComPtr<IATimeLines> control = newControl();
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        ComPtr<IASelection> clip;
        line->AddSelection(clip.put());
        return std::pair(control, line);
    };
    readUnderEveryAllocationFailure([&] {
        const auto made = lineOfControl();
        const ComPtr<IATimeLines> control = made.first;
        const ComPtr<IATimeLine> line = made.second;
        return Scenario{[line, &lineText] { return line->put_XMLString(lineText.get()); },
                        [control] { return documentOf(control.get()); }};
    });
    const Bstr selectionText(kSelection);
    readUnderEveryAllocationFailure([&] {
        const auto made = lineOfControl();
        const ComPtr<IATimeLines> control = made.first;
        const ComPtr<IATimeLine> line = made.second;
        ComPtr<IASelection> target;
        line->get_Selection(0, target.put());
        return Scenario{[target, &selectionText] { return target->put_XMLString(selectionText.get()); },
                        [control] { return documentOf(control.get()); }};
    });
}

// A line or selection that cannot be created fails the whole read; none is skipped.
TEST(ReadAllOrNothing, ObjectsThatCannotBeCreatedFailTheRead)
{
    ComPtr<IATimeLines> control = newControl();
    ComPtr<IATimeLine> line;
    control->Add(line.put());
    line->put_XMLString(Bstr(lineDocument("before")).get());
    const std::string before = documentOf(control.get());
    const Bstr text(std::string("<Lines><Items>") + lineDocument("one") + "</Items></Lines>");
    for (const CLSID* clsid : {&CLSID_CATimeLine, &CLSID_CASelection}) {
        com::ClassTable::instance().setCreationFailure(*clsid, E_OUTOFMEMORY);
        EXPECT_EQ(control->PutXMLString(0, text.get()), E_OUTOFMEMORY);
        EXPECT_EQ(documentOf(control.get()), before);
        if (*clsid == CLSID_CASelection) {
            EXPECT_EQ(line->put_XMLString(Bstr(lineDocument("after")).get()), E_OUTOFMEMORY);
            EXPECT_EQ(documentOf(control.get()), before);
        }
        com::ClassTable::instance().clearCreationFailures();
    }
    EXPECT_EQ(control->PutXMLString(0, text.get()), S_OK);
}

}  // namespace
}  // namespace nuv::test
