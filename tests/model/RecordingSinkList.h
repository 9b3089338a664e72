// The sinks of a fake control's event sender: one recording sink.
#pragma once

#include "events/EventSender.h"
#include "control/RecordingSink.h"

#include <vector>

namespace nuv::test {

class RecordingSinkList final : public events::SinkList {
public:
    RecordingSinkList() : sink(RecordingSink::make()) {}
    ~RecordingSinkList() { sink->Release(); }
    RecordingSinkList(const RecordingSinkList&) = delete;
    RecordingSinkList& operator=(const RecordingSinkList&) = delete;
    std::vector<ComPtr<IDispatch>> sinksSnapshot() override { return {ComPtr<IDispatch>(sink)}; }
    RecordingSink* sink;
};

}  // namespace nuv::test
