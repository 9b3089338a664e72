/*
 * Holds the process-wide switch that decides whether a wrong-thread call stops a build with
 * assertions enabled.
 */
#include "model/UiThread.h"

#include <cassert>

namespace nuv::model {
namespace {
std::atomic<bool> g_assertWrongThread{true};
}

void setWrongThreadAssertion(bool enabled) { g_assertWrongThread = enabled; }

void reportWrongThread()
{
    assert(!g_assertWrongThread.load() && "member called off the object's UI thread");
}

}  // namespace nuv::model
