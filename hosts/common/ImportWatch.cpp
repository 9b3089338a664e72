#include "ImportWatch.h"

#include "EventSink.h"

#include <atomic>
#include <thread>

namespace nuv::hosts {

class ImportWatch::Sink final : public EventSink {
public:
    std::atomic<int> started{0};
    std::atomic<int> ended{0};

private:
    ~Sink() override = default;
    void onEvent(DISPID id, const DISPPARAMS*) override
    {
        if (id == DISPID_StartDrawing)
            ++started;
        else if (id == DISPID_EndDrawing)
            ++ended;
    }
};

ImportWatch::ImportWatch(IATimeLines& control) : m_control(control), m_sink(new Sink)
{
    ComPtr<IConnectionPointContainer> container;
    if (SUCCEEDED(control.QueryInterface(IID_IConnectionPointContainer, container.putVoid())) && container &&
        SUCCEEDED(container->FindConnectionPoint(DIID__IATimeLinesEvents, m_point.put())) && m_point) {
        if (FAILED(m_point->Advise(m_sink, &m_cookie)))
            m_point = nullptr;
    }
}

ImportWatch::~ImportWatch()
{
    if (m_point)
        m_point->Unadvise(m_cookie);
    m_sink->Release();
}

int ImportWatch::started() const { return m_sink->started.load(); }
int ImportWatch::ended() const { return m_sink->ended.load(); }

bool ImportWatch::wait(BatchSite& site, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        site.runPostedWork();
        LONG percent = 100;
        m_control.get_Percent(&percent);
        if (ended() >= started() && percent >= 100)
            break;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // What the last import handed over (its frame, its messages) runs too.
    site.runPostedWork();
    return true;
}

}  // namespace nuv::hosts
