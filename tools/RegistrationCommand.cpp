// nuvtimeline register|unregister: runs the server's registration entry
// points against the registry file (--registry FILE, else the default).
#include "CommandTable.h"

#include <nuv/NuvAudioTimeLines.h>

#include <cstdlib>
#include <cstring>

namespace nuv::tools {
namespace {

// argv[0] is the command's name.
int runRegistration(bool unregister, int argc, char** argv, std::FILE* out, std::FILE* err)
{
    // The command's name serves the usage line and both result messages, so one function covers
    // the two commands.
    const char* command = unregister ? "unregister" : "register";
    for (int i = 1; i < argc; ++i) {
        // An option in last place, or one followed by an empty file name, fails this test and ends
        // in the usage message with status 2. With no option at all the loop does nothing and the
        // variable stays as the environment has it.
        if (std::strcmp(argv[i], "--registry") == 0 && i + 1 < argc && *argv[i + 1]) {
            ::setenv("NUV_REGISTRY_FILE", argv[++i], 1);
            continue;
        }
        std::fprintf(err, "usage: nuvtimeline %s [--registry FILE]\n", command);
        return 2;
    }
    // The file reaches the entry points through NUV_REGISTRY_FILE, so the loop above must have run
    // before this call.
    const HRESULT hr = unregister ? DllUnregisterServer() : DllRegisterServer();
    if (FAILED(hr)) {
        std::fprintf(err, "nuvtimeline: %s failed (0x%08X)\n", command, static_cast<unsigned>(hr));
        return 1;
    }
    std::fprintf(out, "%s: ok\n", command);
    return 0;
}

}  // namespace

NUV_TOOL_COMMAND(register, "[--registry FILE]", "register the component's classes and type library",
                 [](int argc, char** argv) { return runRegistration(false, argc, argv, stdout, stderr); });
NUV_TOOL_COMMAND(unregister, "[--registry FILE]", "remove the component's registration",
                 [](int argc, char** argv) { return runRegistration(true, argc, argv, stdout, stderr); });

}  // namespace nuv::tools
