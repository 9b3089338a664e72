// A site that cannot queue anything: every postToUiThread is counted and
// throws, as a host's full or closed queue would.
#pragma once

#include "support/HeadlessSite.h"

#include <atomic>
#include <functional>
#include <stdexcept>

namespace nuv::test {

class RefusingSite final : public HeadlessSite {
public:
    using HeadlessSite::HeadlessSite;
    std::atomic<int> posts{0};
    void postToUiThread(std::function<void()>) override
    {
        ++posts;
        throw std::runtime_error("queue full");
    }
};

}  // namespace nuv::test
