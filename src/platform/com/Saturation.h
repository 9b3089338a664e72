// Narrowing to the 32-bit LONG of the automation interfaces, saturating at
// the ends of its range instead of wrapping.
#pragma once

#include <nuv/ComTypes.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace nuv::com {

constexpr LONG saturateToLong(int64_t value)
{
    if (value > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (value < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

// Truncates toward zero; NaN gives 0.
inline LONG saturateToLong(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<LONG>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(value);
}

}  // namespace nuv::com
