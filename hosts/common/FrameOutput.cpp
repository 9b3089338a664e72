#include "FrameOutput.h"

#include <cairo.h>

#include <chrono>
#include <thread>

namespace nuv::hosts {

void waitForImports(IATimeLines& control, BatchSite& site)
{
    const auto start = std::chrono::steady_clock::now();
    const auto firstTicks = start + std::chrono::milliseconds(150);
    const auto deadline = start + std::chrono::minutes(1);
    for (;;) {
        site.runPostedWork();
        LONG percent = 100;
        control.get_Percent(&percent);
        const auto now = std::chrono::steady_clock::now();
        if ((percent >= 100 && now >= firstTicks) || now > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    site.runPostedWork();
}

bool writePng(const BatchSite::Frame& frame, const std::string& path)
{
    if (frame.pixels.empty())
        return false;
    // cairo only reads the pixels here.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame.pixels.data())), CAIRO_FORMAT_ARGB32, frame.width,
        frame.height, frame.width * 4);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                         cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace nuv::hosts
