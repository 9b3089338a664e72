// nuvtimeline: a command-line host of the timeline control.  The commands
// register themselves (CommandTable.h); this file only dispatches.
#include "CommandTable.h"

#include <cstdio>
#include <cstring>

namespace {

// The caller picks the stream: requested help goes to stdout, while help after a mistake goes to
// stderr along with exit code 2.
void usage(std::FILE* out)
{
    std::fprintf(out, "usage: nuvtimeline COMMAND [ARGUMENTS]\ncommands:\n");
    for (const nuv::tools::Command& command : nuv::tools::allCommands()) {
        char synopsis[96];
        // Joined first so that name and arguments pad as one column. Text beyond 95 characters is
        // cut off.
        std::snprintf(synopsis, sizeof synopsis, "%s %s", command.name, command.arguments);
        std::fprintf(out, "  %-34s %s\n", synopsis, command.summary);
    }
    std::fprintf(out, "  %-34s %s\n", "help", "print this list");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "help") == 0 || std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
        usage(stdout);
        return 0;
    }
    // The command sees its own name as argv[0]: for "nuvtimeline info a.wav" it gets argc 2 and
    // the file at argv[1].
    if (const nuv::tools::Command* command = nuv::tools::findCommand(name))
        return command->run(argc - 1, argv + 1);
    std::fprintf(stderr, "nuvtimeline: unknown command '%s'\n", name);
    usage(stderr);
    return 2;
}
