// Compiled with -Wall -Wextra -Wpedantic -Werror: the public headers are plain standard
// C++20 that a host can include under strict warnings.
#include <nuv/NuvAudioTimeLines.h>
// The hosting toolkit: included by name, not by the umbrella header.
#include <nuv/TimeLinesEventExpansion.h>
#include <nuv/TimeLinesEventInfo.h>
#include <nuv/TimeLinesEvents.h>
#include <nuv/SiteBase.h>
#include <nuv/ToolTipModel.h>
#include <nuv/SafeArrayView.h>
#include <nuv/Variant.h>

// A sink that overrides one handler: the defaults of the others must not warn.
class OneEvent final : public nuv::TimeLinesEvents {
    void onSelectItem(LONG ItemIndex) override { selected = ItemIndex; }

public:
    LONG selected = -1;
};

// Every handler passed on, as a toolkit binding expands the table twice.
class Forwarding final : public nuv::TimeLinesEvents {
#define NUV_FORWARD(id, Name, ...) \
    void on##Name(NUV_EVENT_EACH(NUV_EVENT_PARAMETER, __VA_ARGS__)) override { take(NUV_EVENT_EACH(NUV_EVENT_NAME, __VA_ARGS__)); }
    NUV_TIMELINES_EVENTS(NUV_FORWARD, NUV_EVENT_PAIR_IN, NUV_EVENT_PAIR_REF_REFERENCE)
#undef NUV_FORWARD
    template <class... A>
    void take(A&&...)
    {
        ++count;
    }

public:
    int count = 0;
};

int main()
{
    OneEvent events;
    Forwarding forwarding;
    return events.isConnected() || forwarding.count != 0 ? 1 : 0;
}
