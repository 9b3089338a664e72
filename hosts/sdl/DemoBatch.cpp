/*
 * Runs the demo without a window and returns its exit status. runBatch creates the control,
 * attaches an off-screen site, loads the project and pumps the site's posted work until background
 * imports finish. Only then does it save the project and write the PNG, because both must see the
 * clips at the lengths their sources gave them. The control's calls and the posted work run on the
 * calling thread.
 */
#include "DemoBatch.h"

#include "DemoControl.h"
#include "ToolSite.h"

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace nuv::sdlhost {
namespace {

bool writePng(const tools::ToolSite::Frame& frame, const std::string& path)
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

// Background imports report through posted work; the picture waits for
// them (Percent reaches 100 once the first progress ticks have come), at
// most a minute.
void waitForImports(IATimeLines& control, tools::ToolSite& site)
{
    const auto start = std::chrono::steady_clock::now();
    // Percent can still read 100 before an import has reported anything, so a 100 seen at 20 ms is
    // ignored and one seen at 150 ms or later ends the wait.
    const auto firstTicks = start + std::chrono::milliseconds(150);
    const auto deadline = start + std::chrono::minutes(1);
    for (;;) {
        site.runPostedWork();
        LONG percent = 100;
        control.get_Percent(&percent);
        const auto now = std::chrono::steady_clock::now();
        // Passing the deadline is not an error: the caller goes on with whatever has been
        // imported.
        if ((percent >= 100 && now >= firstTicks) || now > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Runs what was posted between the loop's last drain and its reading of Percent.
    site.runPostedWork();
}

}  // namespace

int runBatch(const DemoOptions& options)
{
    // A failed save does not skip the picture; either failure makes the status 1.
    int status = 0;
    DemoControl demo = DemoControl::create();
    if (!demo)
        return 1;
    tools::ToolSite site(options.size);
    demo.inPlace->SetSite(&site);
    demo.send(WM_SIZE, 0, MAKELPARAM(options.size.cx, options.size.cy));
    if (!demo.loadProject(options)) {
        status = 1;
    } else {
        waitForImports(*demo.control, site);
        // Sources that did not open only earn a warning; the status stays as it is.
        if (applySpansAfterImport(demo.spansAfterImport) != 0)
            std::fprintf(stderr, "nuvtimeline-demo: some sources did not open; their clips keep their length\n");
        site.runPostedWork();
        if (!options.saveProjectFile.empty()) {
            if (demo.saveProject(options.saveProjectFile)) {
                std::printf("project: %s\n", options.saveProjectFile.c_str());
            } else {
                std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be written\n", options.saveProjectFile.c_str());
                status = 1;
            }
        }
        if (!options.pngFile.empty()) {
            demo.send(WM_PAINT);
            if (writePng(site.lastFrame(), options.pngFile)) {
                std::printf("picture: %s\n", options.pngFile.c_str());
            } else {
                std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be written\n", options.pngFile.c_str());
                status = 1;
            }
        }
    }
    // The site is declared after demo and so destroyed before it; detaching here keeps the control
    // from holding a dead site.
    demo.inPlace->SetSite(nullptr);
    return status;
}

}  // namespace nuv::sdlhost
