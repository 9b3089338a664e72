// `nuvtimeline info FILE`: what the audio file component sees in a file.
#include "CommandTable.h"
#include "SourceFileCheck.h"

#include <nuv/NuvAudioTimeLines.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace nuv::tools {
namespace {

// -1 means "not given" for the numbers, and a null path means no file was named.
struct InfoOptions {
    const char* path = nullptr;
    long raw[4] = {-1, -1, -1, -1};  // compress format, rate, channels, bits
    long rate = -1;
    long bits = -1;
};

bool parse(int argc, char** argv, InfoOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        // An option needs a value after it. As the last argument it fails this test, starts with a
        // dash and so ends in the usage text.
        if (std::strcmp(argv[i], "--raw") == 0 && i + 1 < argc) {
            // All four numbers must be present: "1,8000,1" fills three and is refused.
            if (std::sscanf(argv[++i], "%ld,%ld,%ld,%ld", &options.raw[0], &options.raw[1], &options.raw[2], &options.raw[3]) != 4)
                return false;
        } else if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) {
            // Text without digits reads as 0, which still counts as a given rate because only -1
            // means absent.
            options.rate = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--bits") == 0 && i + 1 < argc) {
            options.bits = std::strtol(argv[++i], nullptr, 10);
        } else if (!options.path && argv[i][0] != '-') {
            // Only the first plain argument becomes the path; a second one is refused.
            options.path = argv[i];
        } else {
            return false;
        }
    }
    return options.path != nullptr;
}


}  // namespace

int runInfo(int argc, char** argv)
{
    std::FILE* out = stdout;
    InfoOptions options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: nuvtimeline info FILE [--raw FORMAT,RATE,CHANNELS,BITS] [--rate RATE] [--bits BITS]\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 1;
    {
        ComPtr<INuvAudioFile2> file;
        if (FAILED(CoCreateInstance(CLSID_NuvAudioFile2, nullptr, CLSCTX_ALL, IID_INuvAudioFile2, file.putVoid())) || !file) {
            std::fprintf(stderr, "nuvtimeline: cannot create the audio file component\n");
        } else {
            if (options.raw[0] != -1)
                file->SetRawFormat(options.raw[0], options.raw[1], options.raw[2], options.raw[3]);
            if (options.rate != -1) {
                file->SetVoxFormat(options.rate);
                file->SetG721Format(options.rate);
                file->SetG723Format(options.rate, options.bits);
                file->SetG726Format(options.rate, options.bits);
            }
            Bstr path(std::string_view(options.path));
            LONG result = -1;
            file->OpenFile(path.get(), NUV_OPEN_ANY, 1, &result);
            if (result != 0) {
                HeaderlessLayout layout{static_cast<LONG>(options.raw[0]), static_cast<LONG>(options.raw[1]),
                                        static_cast<LONG>(options.raw[2]), static_cast<LONG>(options.raw[3])};
                if (options.rate != -1) {
                    layout.frequency = static_cast<LONG>(options.rate);
                    layout.bitsPerSample = static_cast<LONG>(options.bits);
                }
                SourceCheck check = checkSourceFile(options.path, layout);
                if (check.problem == SourceProblem::kNone)  // opened by the check, not here: say what was seen
                    check.problem = SourceProblem::kUndecodable;
                std::fprintf(stderr, "nuvtimeline info: '%s': %s\n", options.path, describe(check).c_str());
            } else {
                BSTR format = nullptr;
                SHORT channels = 0;
                LONG rate = 0, duration = 0, frames = 0;
                file->get_FormatName(&format);
                file->get_Channels(&channels);
                file->get_Frequency(&rate);
                file->get_DurationMs(&duration);
                file->get_Length(&frames);
                std::fprintf(out, "file:     %s\nformat:   %s\nchannels: %d\nrate:     %d Hz\nduration: %d.%03d s\nframes:   %d\n",
                             options.path, Utf8FromUtf16(std::u16string(format ? format : u"", SysStringLen(format))).c_str(),
                             channels, rate, duration / 1000, duration % 1000, frames);
                SysFreeString(format);
                status = 0;
            }
        }
    }
    CoUninitialize();
    return status;
}

NUV_TOOL_COMMAND(info, "FILE [--raw FORMAT,RATE,CHANNELS,BITS] [--rate RATE --bits BITS]",
                 "format, channels, rate, duration and frames of an audio file", runInfo);

}  // namespace nuv::tools
