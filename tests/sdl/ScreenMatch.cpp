// nuv-screen-match REFERENCE.png X Y TIMEOUT_SECONDS SHOT.png
// nuv-screen-match --differs BEFORE.png X Y TIMEOUT_SECONDS SHOT.png [LEFT TOP RIGHT BOTTOM]
//
// Reads the X display's pixels in the reference's size at (X, Y) of the root
// window until they equal the reference image, or the time is up.  Writes
// the last pixels read to SHOT.png.  Exit status 0 equal, 1 different,
// 2 bad usage or no display.  With --differs it waits instead until the
// pixels differ from BEFORE.png inside the rectangle (in the picture's
// coordinates, right and bottom excluded; the whole picture unless given):
// 0 when they do, 1 when they stayed the same.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Pixels lie row after row without padding, so (x, y) is at y * width + x. An empty rgb means that
// nothing was read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB
};

// Cairo hands back an error surface instead of null, so the surface is destroyed on failure too.
// The picture is then left as it was.
bool readPng(const char* path, Picture& picture)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    // A row in the surface can be longer than width * 4 bytes, so each row is found by the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
    // The mask drops the top byte, which holds alpha or nothing of use, so that later comparisons
    // see only colours.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgb[static_cast<size_t>(y) * picture.width + x] =
                reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x] & 0xFFFFFF;
    cairo_surface_destroy(surface);
    return true;
}

bool writePng(const Picture& picture, const char* path)
{
    std::vector<uint32_t> argb(picture.rgb.size());
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | picture.rgb[i];
    // The surface draws on argb's memory without copying it, so argb must live until the surface
    // is destroyed. Rows of four-byte pixels need no padding, hence the stride of width * 4.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()),
                                                                   CAIRO_FORMAT_RGB24, picture.width, picture.height,
                                                                   picture.width * 4);
    const bool ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// The screen's pixels, or an empty picture when they cannot be read.
Picture grab(Display* display, int x, int y, int width, int height)
{
    Picture picture;
    // XGetImage needs the rectangle to lie inside the root window, which main checks before the
    // first call.
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            // Shifting by the mask's trailing zeros brings each channel down to bit 0, whatever
            // order the display keeps them in. With a red mask of 0xFF0000 the shift is 16, and
            // pixel 0x123456 gives red 0x12.
            const uint32_t r = (pixel & image->red_mask) >> __builtin_ctzl(image->red_mask);
            const uint32_t g = (pixel & image->green_mask) >> __builtin_ctzl(image->green_mask);
            const uint32_t b = (pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask);
            picture.rgb[static_cast<size_t>(row) * width + column] = (r << 16) | (g << 8) | b;
        }
    XDestroyImage(image);
    return picture;
}

}  // namespace

// Checks the arguments, the reference and the display first, each failure ending with 2, then
// compares about every 100 milliseconds and turns the last comparison into the exit status.
int main(int argc, char** argv)
{
    const bool differs = argc > 1 && std::string(argv[1]) == "--differs";
    if (differs) {
        // Skipping the option puts the file at argv[1] in both modes, so the indexes below are the
        // same for both.
        --argc;
        ++argv;
    }
    // Six counts the program's slot and five arguments. Ten adds the four edges of the rectangle,
    // which only --differs accepts.
    if (argc != 6 && !(differs && argc == 10)) {
        std::fprintf(stderr, "usage: nuv-screen-match [--differs] REFERENCE.png X Y TIMEOUT_SECONDS SHOT.png "
                             "[LEFT TOP RIGHT BOTTOM]\n");
        return 2;
    }
    Picture reference;
    if (!readPng(argv[1], reference)) {
        std::fprintf(stderr, "nuv-screen-match: cannot read %s\n", argv[1]);
        return 2;
    }
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "nuv-screen-match: no X display\n");
        return 2;
    }
    XWindowAttributes root{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    // A picture that just touches the right or bottom edge is allowed: on a screen 1920 wide, a
    // reference of 800 may start at x = 1120 but not at 1121.
    if (x < 0 || y < 0 || x + reference.width > root.width || y + reference.height > root.height) {
        std::fprintf(stderr, "nuv-screen-match: %d x %d at (%d, %d) is not inside the %d x %d screen\n",
                     reference.width, reference.height, x, y, root.width, root.height);
        XCloseDisplay(display);
        return 2;
    }
    int left = 0, top = 0, right = reference.width, bottom = reference.height;
    if (argc == 10) {
        // The rectangle is cut to the picture, which keeps the pixel index in the loop within both
        // arrays.
        left = std::max(std::atoi(argv[6]), 0);
        top = std::max(std::atoi(argv[7]), 0);
        right = std::min(std::atoi(argv[8]), reference.width);
        bottom = std::min(std::atoi(argv[9]), reference.height);
    }
    Picture shot;
    size_t differing = 0;
    for (;;) {
        shot = grab(display, x, y, reference.width, reference.height);
        // When waiting for equality, a failed reading counts every reference pixel as different,
        // so the loop tries again instead of taking it for a match.
        differing = shot.rgb.empty() ? reference.rgb.size() : 0;
        if (!shot.rgb.empty())
            for (int row = top; row < bottom; ++row)
                for (int column = left; column < right; ++column) {
                    const size_t i = static_cast<size_t>(row) * reference.width + column;
                    // The comparison adds 1 for a pixel that differs and 0 for one that does not.
                    differing += shot.rgb[i] != reference.rgb[i];
                }
        const bool done = differs ? (!shot.rgb.empty() && differing > 0) : differing == 0;
        // The time is checked after the comparison, so even a timeout of 0 reads the screen once.
        if (done || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The shot is a copy in this program's memory, so the display is no longer needed.
    XCloseDisplay(display);
    if (!shot.rgb.empty())
        writePng(shot, argv[5]);
    if (differs) {
        if (differing > 0) {
            std::printf("%zu pixels of (%d, %d) ... (%d, %d) differ from %s\n", differing, left, top, right, bottom,
                        argv[1]);
            return 0;
        }
        std::fprintf(stderr, "nuv-screen-match: (%d, %d) ... (%d, %d) stayed as in %s (screen in %s)\n", left, top,
                     right, bottom, argv[1], argv[5]);
        return 1;
    }
    // Without --differs the rectangle is the whole picture, so the count covers every pixel of the
    // reference.
    if (differing == 0) {
        std::printf("the screen equals %s (%d x %d)\n", argv[1], reference.width, reference.height);
        return 0;
    }
    std::fprintf(stderr, "nuv-screen-match: %zu of %zu pixels differ from %s (screen in %s)\n", differing,
                 reference.rgb.size(), argv[1], argv[5]);
    // Finds the first difference in reading order and turns its index back into a place: at width
    // 640, index 1285 is (5, 2). Without a reading there is no pixel to show, and the loop does
    // not start.
    for (size_t i = 0; i < reference.rgb.size() && !shot.rgb.empty(); ++i)
        if (shot.rgb[i] != reference.rgb[i]) {
            std::fprintf(stderr, "  first at (%zu, %zu): screen %06X, reference %06X\n", i % reference.width,
                         i / reference.width, shot.rgb[i], reference.rgb[i]);
            break;
        }
    return 1;
}
