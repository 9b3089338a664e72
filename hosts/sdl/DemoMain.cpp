// nuvtimeline-demo: the timeline control in a window of its own, on a
// project file or on a demo project it builds.  Without a display (or
// without SDL) it draws the project into a PNG image, plays ten seconds of
// it into a WAVE file and says where.
#include "DemoBatch.h"
#include "DemoOptions.h"
#ifdef NUV_DEMO_HAS_SDL
#include "DemoWindow.h"
#endif

#include <nuv/NuvAudioTimeLines.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// extension: ".png", ".wav"
std::string defaultOutputPath(const char* extension)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string((tmp && *tmp) ? tmp : "/tmp") + "/nuvtimeline-demo" + extension;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace nuv::demo;
    int exitStatus = 0;
    const std::optional<DemoOptions> given = demoOptionsOrExit(argc, argv, "nuvtimeline-demo", exitStatus);
    if (!given)
        return exitStatus;
    DemoOptions options = *given;

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 0;
    if (options.batch()) {
        status = runBatch(options);
    } else {
        std::string whyNoWindow = "this build has no SDL";
#ifdef NUV_DEMO_HAS_SDL
        status = nuv::sdlhost::runWindow(options, whyNoWindow);
#else
        status = -1;
#endif
        if (status < 0) {
            std::fprintf(stderr,
                         "nuvtimeline-demo: no window (%s); drawing the project into a picture and playing it "
                         "into a sound file instead\n",
                         whyNoWindow.c_str());
            options.pngFile = defaultOutputPath(".png");
            options.wavFile = defaultOutputPath(".wav");
            status = runBatch(options);
        }
    }
    CoUninitialize();
    return status;
}
