// The module's count of live objects and server locks.
#include "platform/com/ComObject.h"

namespace nuv::com {

std::atomic<long>& liveObjectCount()
{
    // Function-local so that objects made during static initialisation count too.
    static std::atomic<long> count{0};
    return count;
}

}  // namespace nuv::com
