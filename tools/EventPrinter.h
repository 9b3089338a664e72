// An event sink for the command-line host: prints each event of the control
// as a sentence ("marker 0 was moved; it is now marker 1"), with the event's
// name for those who look it up.
#pragma once

#include "EventSink.h"

#include <nuv/NuvAudioTimeLines.h>

#include <cstdio>
#include <string>
#include <vector>

namespace nuv::tools {

class EventPrinter final : public hosts::EventSink {
public:
    explicit EventPrinter(std::FILE* out) : m_out(out) {}

    int count() const { return m_count; }

private:
    ~EventPrinter() override = default;
    void onEvent(DISPID id, const DISPPARAMS* params) override;

    std::FILE* m_out;
    int m_count = 0;
};

// The event's name in _IATimeLinesEvents, or "?" for an unknown id.
const char* eventName(DISPID id);
// What the event says, in words; arguments in call order, each already
// described ("3", "line 2", "selection 0").
std::string eventInWords(DISPID id, const std::vector<std::string>& arguments);

}  // namespace nuv::tools
