/*
 * Counts the control's drawing events in a sink and polls those counts, running the site's posted
 * work between looks, because that work is what can deliver the closing event.
 */
#include "ImportWatch.h"

#include <nuv/TimeLinesEvents.h>

#include <atomic>
#include <thread>

namespace nuv::hosts {

class ImportWatch::Sink final : public TimeLinesEvents {
public:
    std::atomic<int> started{0};
    std::atomic<int> ended{0};

private:
    void onStartDrawing() override { ++started; }
    void onEndDrawing() override { ++ended; }
};

ImportWatch::ImportWatch(IATimeLines& control) : m_control(control), m_sink(std::make_unique<Sink>())
{
    m_sink->connect(&control);
}

// Stands here, where Sink is complete, because unique_ptr must see the whole type to delete it.
ImportWatch::~ImportWatch() = default;

int ImportWatch::started() const { return m_sink->started.load(); }
int ImportWatch::ended() const { return m_sink->ended.load(); }

bool ImportWatch::wait(BatchSite& site, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        site.runPostedWork();
        // 100 stays in place if the call writes nothing, and the counts alone then decide.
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
