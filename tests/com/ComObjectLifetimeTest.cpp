#include "platform/com/ComObject.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// An object whose destructor calls out, as a control firing its last event
// while it goes away.
class CallsOutWhileDying final : public nuv::com::ComObject<CallsOutWhileDying, IUnknown> {
public:
    explicit CallsOutWhileDying(int* destructorRuns) : m_destructorRuns(destructorRuns) {}
    ~CallsOutWhileDying() override
    {
        ++*m_destructorRuns;
        if (whileDying)
            whileDying(this);
    }

    std::function<void(IUnknown*)> whileDying;

private:
    int* m_destructorRuns;
};

}  // namespace

TEST(ComObjectLifetime, ReferencesTakenDuringDestructionNeitherReenterNorResurrect)
{
    const long liveBefore = nuv::com::liveObjectCount().load();
    int destructorRuns = 0;
    HRESULT queryDuringDestruction = S_OK;
    void* answeredDuringDestruction = reinterpret_cast<void*>(0x1);
    ULONG releaseDuringDestruction = 99;
    {
        auto object = CallsOutWhileDying::create(&destructorRuns);
        ASSERT_TRUE(object);
        object->whileDying = [&](IUnknown* self) {
            // A handler's keep-alive copy: 0 -> 1 -> 0 must not delete again.
            { ComPtr<IUnknown> copy(self); }
            self->AddRef();
            releaseDuringDestruction = self->Release();
            // Nothing hands out a new reference to an object being destroyed.
            queryDuringDestruction = self->QueryInterface(IID_IUnknown, &answeredDuringDestruction);
        };
    }
    EXPECT_EQ(destructorRuns, 1);
    EXPECT_EQ(releaseDuringDestruction, 0u);
    EXPECT_EQ(queryDuringDestruction, E_NOINTERFACE);
    EXPECT_EQ(answeredDuringDestruction, nullptr);
    EXPECT_EQ(nuv::com::liveObjectCount().load(), liveBefore);
}

TEST(ComObjectLifetime, CountsReferencesUntilTheLastRelease)
{
    int destructorRuns = 0;
    CallsOutWhileDying* raw = nullptr;
    {
        auto object = CallsOutWhileDying::create(&destructorRuns);
        raw = object.get();
        EXPECT_EQ(raw->AddRef(), 2u);
        EXPECT_EQ(raw->Release(), 1u);
        raw->AddRef();
    }
    EXPECT_EQ(destructorRuns, 0);  // the extra reference keeps it
    EXPECT_EQ(raw->Release(), 0u);
    EXPECT_EQ(destructorRuns, 1);
}
