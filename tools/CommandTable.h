// The subcommands of nuvtimeline.  Each lives in a file of its own and
// registers itself there with one line:
//
//   NUV_TOOL_COMMAND(render, "FILE.xml OUT.png", "draw a project into a PNG image", runRender);
//
// The function receives the arguments after the tool's name: argv[0] is the
// command's name.  It returns the process's exit status (0 success, 1 failure,
// 2 bad usage).
#pragma once

#include <string_view>
#include <vector>

namespace nuv::tools {

using CommandFunction = int (*)(int argc, char** argv);

struct Command {
    const char* name;
    const char* arguments;  // for the usage line, "" for none
    const char* summary;
    CommandFunction run;
};

// Adds a command; returns true so that a static can hold the result.
bool registerCommand(const Command& command);
// Null when no command has that name.
const Command* findCommand(std::string_view name);
// Every command, sorted by name.
std::vector<Command> allCommands();

}  // namespace nuv::tools

#define NUV_TOOL_COMMAND(name, arguments, summary, function)                                                   \
    [[maybe_unused]] static const bool nuvToolCommand_##name =                                                 \
        ::nuv::tools::registerCommand({#name, arguments, summary, function})
