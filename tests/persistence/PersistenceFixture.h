// A line adopted by a stand-in control that records the events it is asked
// to fire, for the selection and line documents.  The control-level tests
// use the real control instead.
#pragma once

#include "automation/ItemColorsFace.h"
#include "automation/LineFace.h"
#include "automation/SelectionFace.h"
#include "events/EventSender.h"
#include "model/ControlContext.h"
#include "model/ItemColors.h"
#include "model/Line.h"
#include "model/Selection.h"
#include "platform/com/ClassTable.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace nuv::test {

// Compares by value, so a test can match a whole list of fired events against a literal one.
struct FiredEvent {
    DISPID id;
    std::vector<LONG> args;  // in call order
    friend bool operator==(const FiredEvent&, const FiredEvent&) = default;
};

// Records every event as its id and integer arguments.
class EventRecorder final : public IDispatch, public events::SinkList {
public:
    std::vector<FiredEvent> events;

    // Empties the list as it returns it, so the next call yields only events fired since this one.
    std::vector<FiredEvent> take() { return std::exchange(events, {}); }

    // Offers the recorder as the only sink, so whatever the sender fires arrives in Invoke below.
    std::vector<ComPtr<IDispatch>> sinksSnapshot() override { return {ComPtr<IDispatch>(this)}; }
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = (riid == IID_IUnknown || riid == IID_IDispatch) ? static_cast<IDispatch*>(this) : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    // The counts are constants and nothing is deleted on Release, so smart pointers may come and
    // go freely. This is also why QueryInterface can hand out the pointer without calling AddRef.
    ULONG AddRef() override { return 2; }  // lives as long as its fixture
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        FiredEvent e{id, {}};
        // DISPPARAMS holds the arguments last to first, so counting down restores call order: with
        // cArgs 2 it visits 1, then 0. Testing before the decrement lets the unsigned index stop
        // at zero. Values come from lVal without a look at vt, so this suits events whose
        // arguments are LONGs.
        for (UINT i = params ? params->cArgs : 0; i-- > 0;)
            e.args.push_back(params->rgvarg[i].lVal);
        events.push_back(e);
        return S_OK;
    }
};

// Answers the model's questions from public fields that a test can set beforehand, and counts
// refreshes and updates for it to check afterwards.
class FakeContext final : public model::ControlContext {
public:
    FakeContext() { m_events.setSinkSource(&recorder); }

    LONG lineHeightValue = 60;
    bool envelopeOn = false;
    OLE_COLOR envColor = RGB(122, 219, 5);
    OLE_COLOR envTickColor = RGB(253, 237, 81);
    std::u16string dir;
    // Back at 0 when every beginUpdate has had its endUpdate; maxUpdateDepth keeps the deepest
    // nesting. Two nested pairs leave 0 here and 2 there.
    int updateDepth = 0;
    int maxUpdateDepth = 0;
    int refreshes = 0;
    // Declared before m_events, so it is destroyed after the sender that was given its address.
    EventRecorder recorder;

    std::thread::id uiThreadId() const override { return m_thread; }
    ComPtr<IUnknown> keepAlive() override { return nullptr; }
    void extendRangeTo(LONG) override {}  // the documents never grow the range
    LONG minPos() const override { return 0; }
    LONG maxPos() const override { return 1000000; }
    LONG startView() const override { return 0; }
    LONG endView() const override { return 1000000; }
    LONG timeAxisWidth() const override { return 1000; }
    // One pixel per 1000 positions, which fits the range of 1000000 to the axis width of 1000. The
    // division drops the remainder: 1999 lands at left + 1.
    LONG posToX(LONG left, LONG, LONG pos) const override { return left + pos / 1000; }
    bool envelopeMode() const override { return envelopeOn; }
    SHORT envelopeType() const override { return 1; }
    OLE_COLOR envelopeColor() const override { return envColor; }
    OLE_COLOR envelopeTickColor() const override { return envTickColor; }
    LONG lineHeight() const override { return lineHeightValue; }
    std::u16string workingDir() const override { return dir; }
    void refresh() override { ++refreshes; }
    void invalidate() override {}
    void beginUpdate() override { maxUpdateDepth = std::max(maxUpdateDepth, ++updateDepth); }
    void endUpdate() override { --updateDepth; }
    void recalcHeaderWidth() override {}
    WindowSite* site() const override { return nullptr; }
    events::EventSender& events() override { return m_events; }

private:
    // Whichever thread constructs the context counts as the UI thread.
    std::thread::id m_thread = std::this_thread::get_id();
    events::EventSender m_events;
};

inline void registerModelClasses()
{
    auto& table = com::ClassTable::instance();
    if (!table.isRegistered(CLSID_CASelection))
        table.registerClass(CLSID_CASelection, &automation::SelectionFace::CreateInstance);
    if (!table.isRegistered(CLSID_CATimeLine))
        table.registerClass(CLSID_CATimeLine, &automation::LineFace::CreateInstance);
    if (!table.isRegistered(CLSID_CAItemColors))
        table.registerClass(CLSID_CAItemColors, &automation::ItemColorsFace::CreateInstance);
}

// Goes through CoCreateInstance as a client would, then steps from the interface to the class
// behind it so that tests can call members the interface lacks.
template <class Concrete, class Iface>
ComPtr<Concrete> create(const CLSID& clsid)
{
    registerModelClasses();
    ComPtr<Iface> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, Iface::iid(), object.putVoid()), S_OK);
    return ComPtr<Concrete>(com::implementationOf<Concrete>(object.get()));
}
inline ComPtr<model::Selection> newSelection() { return create<model::Selection, IASelection>(CLSID_CASelection); }
inline ComPtr<model::Line> newLine() { return create<model::Line, IATimeLine>(CLSID_CATimeLine); }

inline std::string xmlOf(IASelection* s)
{
    Bstr text;
    EXPECT_EQ(s->get_XMLString(text.put()), S_OK);
    return text.utf8();
}
inline std::string xmlOf(IATimeLine* l)
{
    Bstr text;
    EXPECT_EQ(l->get_XMLString(text.put()), S_OK);
    return text.utf8();
}
// The temporary Bstr lives only until the call returns.
inline HRESULT putXml(IASelection* s, const std::string& text) { return s->put_XMLString(Bstr(text).get()); }
inline HRESULT putXml(IATimeLine* l, const std::string& text) { return l->put_XMLString(Bstr(text).get()); }

// A line on the stand-in control, with selections added through it.
class AdoptedLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed button face makes the derived colours predictable.
        const INT index = COLOR_BTNFACE;
        const COLORREF face = RGB(212, 208, 200);
        SetSysColors(1, &index, &face);
        line = newLine();
        // Leaves SetUp before attach when creation failed. GoogleTest still runs TearDown then,
        // hence the null check there.
        ASSERT_TRUE(line);
        line->attach(&context);
    }
    void TearDown() override
    {
        if (line)
            line->detach();
    }

    ComPtr<model::Selection> addSelection()
    {
        IASelection* raw = nullptr;
        EXPECT_EQ(line->AddSelection(&raw), S_OK);
        // adopt takes over the reference AddSelection handed out without adding another; owned
        // gives it back on return, after the result has been built.
        ComPtr<IASelection> owned = ComPtr<IASelection>::adopt(raw);
        return ComPtr<model::Selection>(com::implementationOf<model::Selection>(owned.get()));
    }

    // Must stay ahead of line: members are destroyed in reverse order, so the context outlives the
    // line attached to it.
    FakeContext context;
    ComPtr<model::Line> line;
};

}  // namespace nuv::test
