// SetVideoArray: the host hands a frame of its video as an array of bytes
// (4 per pixel: blue, green, red, unused; rows bottom-up) whose second and
// third dimensions are the width and the height.  The selection keeps it
// scaled to its line's height and becomes a video selection.
#include "model/Line.h"
#include "model/Selection.h"
#include "platform/gfx/Canvas.h"

#include <nuv/ComInterfaces.h>

#include <cstring>

namespace nuv::model {
namespace {

// Width and height of the array's picture, or nothing when the array is not
// a three-dimensional array of bytes holding exactly 4 bytes per pixel.
struct ArrayPicture {
    int width = 0;
    int height = 0;
    const unsigned char* bytes = nullptr;
};

bool boundCount(SAFEARRAY* array, UINT dimension, int64_t& count)
{
    LONG lower = 0, upper = 0;
    if (FAILED(SafeArrayGetLBound(array, dimension, &lower)) || FAILED(SafeArrayGetUBound(array, dimension, &upper)))
        return false;
    count = int64_t(upper) - lower + 1;
    return true;
}

std::optional<ArrayPicture> pictureOf(SAFEARRAY* array)
{
    if (!array || SafeArrayGetDim(array) != 3 || SafeArrayGetElemsize(array) != 1 || !array->pvData)
        return std::nullopt;
    int64_t bytesPerPixel = 0, width = 0, height = 0;
    if (!boundCount(array, 1, bytesPerPixel) || !boundCount(array, 2, width) || !boundCount(array, 3, height))
        return std::nullopt;
    if (bytesPerPixel != 4 || width < 1 || height < 1 || width > gfx::Surface::kMaxSide ||
        height > gfx::Surface::kMaxSide)
        return std::nullopt;
    return ArrayPicture{int(width), int(height), static_cast<const unsigned char*>(array->pvData)};
}

}  // namespace

void Selection::setVideoArray(SAFEARRAY* array)
{
    if (!m_line || !array)
        return;
    const std::optional<ArrayPicture> source = pictureOf(array);
    if (!source)
        return;
    const int64_t targetHeight = m_line->state().height;
    const int64_t targetWidth = MulDiv(int(targetHeight), source->width, source->height);
    if (targetHeight < 1 || targetWidth < 1 || targetWidth > gfx::Surface::kMaxSide ||
        targetWidth * targetHeight > VideoPicture::kMaxPixels)
        return;

    // The array's rows run bottom-up: its first row is the picture's last.
    std::unique_ptr<gfx::Surface> frame = gfx::Surface::create(source->width, source->height);
    std::unique_ptr<gfx::Surface> scaled = gfx::Surface::create(int(targetWidth), int(targetHeight));
    if (!frame || !scaled)
        return;
    const size_t rowBytes = size_t(source->width) * 4;
    for (int y = 0; y < source->height; ++y) {
        uint32_t* row = frame->row(source->height - 1 - y);
        std::memcpy(row, source->bytes + size_t(y) * rowBytes, rowBytes);
        for (int x = 0; x < source->width; ++x)
            row[x] |= 0xFF000000u;  // the fourth byte is not alpha
    }
    frame->markDirty();
    {
        gfx::Canvas canvas(*scaled);
        canvas.drawImage(*frame, {0, 0, double(source->width), double(source->height)},
                         {0, 0, double(targetWidth), double(targetHeight)});
    }
    scaled->flush();

    VideoPicture picture;
    picture.width = int(targetWidth);
    picture.height = int(targetHeight);
    picture.pixels.resize(size_t(targetWidth) * size_t(targetHeight));
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.pixels.data() + size_t(y) * picture.width, scaled->row(y), size_t(picture.width) * 4);
    m_state.video = std::move(picture);
    m_state.contentKind = 1;
    // Drawn at the next frame that renders the line; the picture must not
    // come from its cache.
    m_line->setDirty(true);
}

}  // namespace nuv::model
