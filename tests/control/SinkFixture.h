// A control fixture whose tests connect recording sinks to the control's
// event source.
#pragma once

#include "ControlFixture.h"
#include "RecordingSink.h"

#include <vector>

namespace nuv::test {

class SinkControlTest : public ControlTest {
protected:
    // Connects a new recording sink; the test owns one reference, the control another.
    RecordingSink* connect()
    {
        auto container = control.as<IConnectionPointContainer>();
        EXPECT_TRUE(container);
        ComPtr<IConnectionPoint> point;
        EXPECT_EQ(container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put()), S_OK);
        RecordingSink* sink = RecordingSink::make();
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        sinks.push_back(ComPtr<IDispatch>::adopt(sink));
        cookies.push_back(cookie);
        return sink;
    }
    void disconnect(size_t which)
    {
        ComPtr<IConnectionPoint> point;
        control.as<IConnectionPointContainer>()->FindConnectionPoint(DIID__IATimeLinesEvents, point.put());
        EXPECT_EQ(point->Unadvise(cookies[which]), S_OK);
    }

    void TearDown() override
    {
        // Handlers capture the test's locals; the release fires EndDrawing after them.
        for (auto& sink : sinks)
            static_cast<RecordingSink*>(sink.get())->onEvent = nullptr;
        ControlTest::TearDown();
    }

    std::vector<ComPtr<IDispatch>> sinks;
    std::vector<DWORD> cookies;
};

}  // namespace nuv::test
