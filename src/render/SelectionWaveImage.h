// The seam between the selection drawer and the wave images (WaveImages,
// kept by the frame pipeline): the drawer says which part of the source it
// wants in how many pixels, the source answers with the selection's current
// image (kept or rebuilt) or with nothing.
#pragma once

#include <cstdint>
#include <functional>

namespace nuv::model {
class Selection;
}

namespace nuv::render {

// An image the drawer reads: 0xAARRGGBB pixels, rows top-down, stride in
// bytes.  Transparent pixels leave the selection's fill visible.
struct WaveImageView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int strideBytes = 0;

    bool empty() const { return !pixels || width <= 0 || height <= 0; }
    uint32_t at(int x, int y) const
    {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                 int64_t(y) * strideBytes)[x];
    }
};

// What to render: source frames first ... last (last exclusive) into width
// pixels, for the band bandTop ... bandBottom of the lines surface.  A
// visible part that crosses a loop boundary is asked for as a loop image;
// only when one loop would be wider than kMaxLoopImageWidth does last exceed
// the loop length, meaning the image continues with the start of the source.
struct WaveImageRequest {
    int width = 0;
    int64_t first = 0;
    int64_t last = 0;
    int64_t loopLength = 0;  // Samples
    bool loopImage = false;  // one whole loop, drawn once per copy
    int bandTop = 0;
    int bandBottom = 0;
};

// Called on the UI thread while a line is drawn; the view stays valid until
// the selection's image is next requested or the selection goes.
using WaveImageSource = std::function<WaveImageView(model::Selection&, const WaveImageRequest&)>;

}  // namespace nuv::render
