/*
 * Wraps a frame's pixels, uncopied, in a temporary cairo surface and lets cairo encode the PNG.
 */
#include "FrameOutput.h"

#include <cairo.h>

namespace nuv::hosts {

bool writePng(const BatchSite::Frame& frame, const std::string& path)
{
    if (frame.pixels.empty())
        return false;
    // cairo only reads the pixels here.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame.pixels.data())), CAIRO_FORMAT_ARGB32, frame.width,
        frame.height, frame.width * 4);
    // Cairo reports a failed creation through the surface's status, not a null pointer, so
    // destroying it below is right either way.
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                         cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace nuv::hosts
