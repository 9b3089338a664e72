// `nuvtimeline render PROJECT.xml OUT.png [--size WxH] [--no-wait] [--allow-missing]`:
// loads a project into a control of that size (800 x 400 by default), waits
// for its imports so that the clips show their finished waveforms (with
// --no-wait: draws the project as it stands) and writes the frame the
// control presents as a PNG file.  Clips whose files cannot be used stop it
// before anything is written, unless --allow-missing.
#include "CommandTable.h"
#include "FrameOutput.h"
#include "ProjectDiagnosis.h"
#include "ProjectSession.h"

#include <nuv/NuvAudioTimeLines.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nuv::tools {
namespace {

constexpr const char* kUsage =
    "usage: nuvtimeline render PROJECT.xml OUT.png [--size WxH] [--no-wait] [--allow-missing]\n";

// kMalformed and kBeyondLimits are kept apart because parse() words them differently: one shows
// the expected form, the other states the limits.
enum class SizeParse { kOk, kMalformed, kBeyondLimits };

// Writes size when it returns kOk and leaves it untouched otherwise. A number too large for long
// long comes back from strtoll as the largest value, so it ends as kBeyondLimits rather than
// wrapping round to something small.
SizeParse parseSize(const char* text, SIZE& size)
{
    char* end = nullptr;
    // Base 10 is needed here: for "0x400" it reads the width 0 and stops at the x, while a base
    // found from the prefix would take the whole text as one hexadecimal number.
    const long long width = std::strtoll(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return SizeParse::kMalformed;
    const char* heightText = end + 1;
    const long long height = std::strtoll(heightText, &end, 10);
    // For "800x400" the second number ends at the terminating null and passes; "800x400px" and
    // "800x" are malformed, as is a side of zero or less. Both sides are limited before they are
    // multiplied in the test that follows.
    if (end == heightText || *end != '\0' || width < 1 || height < 1)
        return SizeParse::kMalformed;
    // The largest frame the control draws (WindowSite.h).
    if (width > kMaxFrameSide || height > kMaxFrameSide || width * height * 4 > kMaxFrameBytes)
        return SizeParse::kBeyondLimits;
    size = {static_cast<LONG>(width), static_cast<LONG>(height)};
    return SizeParse::kOk;
}

struct RenderOptions {
    std::string project;
    std::string output;
    SIZE size{800, 400};
    bool wait = true;
    bool allowMissing = false;
};

// Returns 0 when the command may run, else the exit status 2 with the message already printed.
int parse(int argc, char** argv, RenderOptions& options)
{
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        // When --size is the last argument it falls through to the bad argument branch, because it
        // begins with a dash.
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            switch (parseSize(argv[++i], options.size)) {
            case SizeParse::kOk:
                // This continues the argument loop, not the switch; the next argument is read.
                continue;
            case SizeParse::kMalformed:
                std::fprintf(stderr, "nuvtimeline render: bad size '%s' (expected WxH, such as 800x400)\n", argv[i]);
                return 2;
            case SizeParse::kBeyondLimits:
                // The shift by 20 turns the byte limit into MiB for the message.
                std::fprintf(stderr,
                             "nuvtimeline render: the size %s is beyond what the control draws: at most %d pixels a "
                             "side and %lld MiB a frame (width x height x 4 bytes)\n",
                             argv[i], kMaxFrameSide, static_cast<long long>(kMaxFrameBytes >> 20));
                return 2;
            }
        } else if (std::strcmp(argv[i], "--no-wait") == 0) {
            options.wait = false;
        } else if (std::strcmp(argv[i], "--allow-missing") == 0) {
            options.allowMissing = true;
        } else if (argv[i][0] != '-' && positional < 2) {
            (positional++ == 0 ? options.project : options.output) = argv[i];
        } else {
            std::fprintf(stderr, "nuvtimeline render: bad argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    // A third positional argument has already been refused in the loop, so what is left to catch
    // here is one or none.
    if (positional != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    return 0;
}

// Expects COM to be initialised by the caller. Returns the exit status, 0 or 1.
int render(const RenderOptions& options)
{
    const auto session = ProjectSession::create("render", options.size);
    if (!session || !session->load(options.project))
        return 1;
    if (options.wait && !session->waitForImports())
        return 1;
    // The diagnosis comes after the wait, so that without --no-wait it looks at a project whose
    // imports are done. It is printed in either case; --allow-missing merely keeps a failed one
    // from ending the command.
    const ProjectDiagnosis diagnosis = diagnoseProject(session->control(), session->site());
    printDiagnosis(stderr, "render", diagnosis);
    if (diagnosis.failed() && !options.allowMissing) {
        std::fprintf(stderr, "nuvtimeline render: '%s' not written: the project names files that cannot be used "
                             "(--allow-missing draws it anyway)\n", options.output.c_str());
        return 1;
    }
    // A silent project can still be drawn, so this is a note and not an error.
    if (const std::string silence = diagnosis.silenceReason(); !silence.empty())
        std::fprintf(stderr, "nuvtimeline render: the project is silent: %s\n", silence.c_str());

    session->paint();
    // paint() returns nothing, so an empty pixel buffer is the sign that no frame arrived.
    if (session->site().lastFrame().pixels.empty()) {
        std::fprintf(stderr, "nuvtimeline render: the control drew no frame of %ldx%ld\n",
                     static_cast<long>(options.size.cx), static_cast<long>(options.size.cy));
        return 1;
    }
    // Cleared so that a value left by some earlier call is not reported as the reason the PNG
    // could not be written.
    errno = 0;
    if (!hosts::writePng(session->site().lastFrame(), options.output)) {
        std::fprintf(stderr, "nuvtimeline render: '%s' cannot be written: %s\n", options.output.c_str(),
                     errno != 0 ? std::strerror(errno) : "the file cannot be created");
        return 1;
    }
    return 0;
}

int runRender(int argc, char** argv)
{
    RenderOptions options;
    // Usage errors return before COM is initialised, so there is nothing to undo for them.
    if (const int usage = parse(argc, argv, options); usage != 0)
        return usage;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The session is a local of render(), so its control is released when that call returns. Keep
    // it in a function of its own: the interfaces must be gone before CoUninitialize.
    const int status = render(options);
    CoUninitialize();
    return status;
}

}  // namespace

NUV_TOOL_COMMAND(render, "PROJECT.xml OUT.png [--size WxH] [--no-wait] [--allow-missing]",
                 "draw a project, its imports finished, into a PNG image", runRender);

}  // namespace nuv::tools
