// The picture a video selection shows at its left edge: the host's frame
// scaled to the line's height, opaque ARGB32 rows top-down.
#pragma once

#include <cstdint>
#include <vector>

namespace nuv::model {

struct VideoPicture {
    // Pictures larger than this many pixels are refused (a line may be
    // 32767 pixels high, and the width follows the host's aspect ratio).
    static constexpr int64_t kMaxPixels = int64_t(16) << 20;

    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace nuv::model
