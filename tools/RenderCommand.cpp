// `nuvtimeline render PROJECT.xml OUT.png [--size WxH]`: loads a control
// project file into a control of that size (800 x 400 by default) and
// writes the frame it presents as a PNG file.
#include "CommandTable.h"
#include "FrameOutput.h"
#include "BatchSite.h"

#include <nuv/NuvAudioTimeLines.h>


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace nuv::tools {
namespace {

bool parseSize(const char* text, SIZE& size)
{
    char* end = nullptr;
    const long width = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* heightText = end + 1;
    const long height = std::strtol(heightText, &end, 10);
    if (end == heightText || *end != '\0' || width < 1 || height < 1 || width > 32767 || height > 32767)
        return false;
    size = {static_cast<LONG>(width), static_cast<LONG>(height)};
    return true;
}

int runRender(int argc, char** argv)
{
    // argv: render PROJECT OUT [--size WxH]
    if (argc < 3) {
        std::fprintf(stderr, "usage: nuvtimeline render PROJECT.xml OUT.png [--size WxH]\n");
        return 2;
    }
    const std::string project = argv[1];
    const std::string output = argv[2];
    SIZE size{800, 400};
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc && parseSize(argv[i + 1], size)) {
            ++i;
            continue;
        }
        std::fprintf(stderr, "nuvtimeline render: bad argument '%s' (expected --size WxH)\n", argv[i]);
        return 2;
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 1;
    {
        ComPtr<IATimeLines> control;
        ComPtr<INuvInPlaceControl> inPlace;
        if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                    control.putVoid())) ||
            FAILED(control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid()))) {
            std::fprintf(stderr, "nuvtimeline render: the control cannot be created\n");
            CoUninitialize();
            return 1;
        }
        hosts::BatchSite site(size);
        inPlace->SetSite(&site);
        LRESULT result = 0;
        inPlace->OnWindowMessage(WM_SIZE, 0, MAKELPARAM(size.cx, size.cy), &result);

        const Bstr path(project);
        if (control->Load(0, path.get()) != S_OK) {
            std::fprintf(stderr, "nuvtimeline render: '%s' cannot be read as a project\n", project.c_str());
        } else {
            hosts::waitForImports(*control, site);
            inPlace->OnWindowMessage(WM_PAINT, 0, 0, &result);
            if (hosts::writePng(site.lastFrame(), output))
                status = 0;
            else
                std::fprintf(stderr, "nuvtimeline render: '%s' cannot be written\n", output.c_str());
        }
        inPlace->SetSite(nullptr);
    }
    CoUninitialize();
    return status;
}

}  // namespace

NUV_TOOL_COMMAND(render, "PROJECT.xml OUT.png [--size WxH]", "write the frame of a project file as a PNG image",
                 runRender);

}  // namespace nuv::tools
