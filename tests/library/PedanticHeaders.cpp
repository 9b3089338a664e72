// Compiled with -Wall -Wextra -Wpedantic -Werror: the public headers are plain standard
// C++20 that a host can include under strict warnings.
#include <nuv/NuvAudioTimeLines.h>
// The hosting toolkit: included by name, not by the umbrella header.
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

int main()
{
    OneEvent events;
    return events.isConnected() ? 1 : 0;
}
