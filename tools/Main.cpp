// nuvtimeline: a command-line host of the timeline control.
#include "Demo.h"

#include <cstdio>
#include <cstring>

namespace {

void usage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: nuvtimeline COMMAND\n"
                 "commands:\n"
                 "  demo    build a small timeline, print its events and its state\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "demo") == 0)
        return nuv::tools::runDemo(stdout);
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        usage(stdout);
        return 0;
    }
    std::fprintf(stderr, "nuvtimeline: unknown command '%s'\n", argv[1]);
    usage(stderr);
    return 2;
}
