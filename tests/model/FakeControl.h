// A stand-in for the control that model objects talk to: every value they
// read is a plain field the test sets, every request they make is counted.
// Range extensions are recorded as MaxPos writes and applied as the control
// does (only a value above MaxPos changes it).
#pragma once

#include "events/EventSender.h"
#include "model/ControlContext.h"

#include <nuv/TimeLinesInterfaces.h>
#include <nuv/WindowSite.h>

#include <string>
#include <thread>
#include <vector>

namespace nuv::test {

class FakeControl final : public model::ControlContext {
public:
    // ---- what the model reads ----
    LONG min = 0;
    LONG max = 1000000;
    LONG viewStart = 0;
    LONG viewEnd = 1000000;
    LONG axisWidth = 1000;  // pixels of the time axis
    LONG bodyOffset = 66;   // BodyLeft(left) - left used by posToX
    bool envelopeOn = false;
    SHORT envType = 1;
    OLE_COLOR envColor = RGB(122, 219, 5);
    OLE_COLOR envTickColor = RGB(253, 237, 81);
    LONG height = 60;  // LineHeight
    std::u16string dir;
    WindowSite* windowSite = nullptr;
    bool scrollMoves = false;  // what scrollLineIntoView answers

    // ---- what the model asked for ----
    int refreshCount = 0;
    int invalidateCount = 0;
    int beginUpdateCount = 0;
    int endUpdateCount = 0;
    int recalcHeaderWidthCount = 0;
    int updateDepth = 0;
    std::vector<LONG> maxPosWrites;  // range extensions that grew MaxPos
    std::vector<RECT> scrollRequests;  // scrollLineIntoView calls

    // ---- ControlContext ----
    std::thread::id uiThreadId() const override { return m_thread; }
    ComPtr<IUnknown> keepAlive() override { return nullptr; }  // lives as long as the test
    void extendRangeTo(LONG endPos) override
    {
        if (endPos <= max)
            return;
        maxPosWrites.push_back(endPos);
        max = endPos;
    }
    LONG minPos() const override { return min; }
    LONG maxPos() const override { return max; }
    LONG startView() const override { return viewStart; }
    LONG endView() const override { return viewEnd; }
    LONG timeAxisWidth() const override { return axisWidth; }
    // The control's mapping: x0 = BodyLeft(left), x1 = right - 2 - inset (1).
    LONG posToX(LONG left, LONG right, LONG pos) const override
    {
        const LONG x0 = left + bodyOffset;
        const LONG x1 = right - 3;
        return x0 + MulDiv(pos - viewStart, x1 - x0, viewEnd - viewStart);
    }
    bool scrollLineIntoView(const RECT& lineRect) override
    {
        scrollRequests.push_back(lineRect);
        return scrollMoves;
    }
    bool envelopeMode() const override { return envelopeOn; }
    SHORT envelopeType() const override { return envType; }
    OLE_COLOR envelopeColor() const override { return envColor; }
    OLE_COLOR envelopeTickColor() const override { return envTickColor; }
    LONG lineHeight() const override { return height; }
    std::u16string workingDir() const override { return dir; }
    void refresh() override { ++refreshCount; }
    void invalidate() override { ++invalidateCount; }
    void beginUpdate() override
    {
        ++beginUpdateCount;
        ++updateDepth;
    }
    void endUpdate() override
    {
        ++endUpdateCount;
        --updateDepth;
    }
    void recalcHeaderWidth() override { ++recalcHeaderWidthCount; }
    WindowSite* site() const override { return windowSite; }
    events::EventSender& events() override { return m_events; }

    void resetCounters()
    {
        refreshCount = invalidateCount = beginUpdateCount = endUpdateCount = recalcHeaderWidthCount = 0;
        maxPosWrites.clear();
        scrollRequests.clear();
    }

private:
    std::thread::id m_thread = std::this_thread::get_id();
    events::EventSender m_events;
};

}  // namespace nuv::test
