// 64-bit geometry narrowed to drawing coordinates: clamped to half the int
// range, so that a rectangle's edge plus its width or one more pixel never
// wraps.  Anything that far out is off every surface anyway.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace nuv::render {

inline int pixelCoordinate(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min() / 2,
                                                 std::numeric_limits<int>::max() / 2));
}

}  // namespace nuv::render
