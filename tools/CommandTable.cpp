#include "CommandTable.h"

#include <algorithm>

namespace nuv::tools {
namespace {

// Filled by static initialisers of the command files, so it is built on first use.
std::vector<Command>& table()
{
    static std::vector<Command> commands;
    return commands;
}

}  // namespace

bool registerCommand(const Command& command)
{
    table().push_back(command);
    return true;
}

const Command* findCommand(std::string_view name)
{
    for (const Command& command : table())
        if (name == command.name)
            return &command;
    return nullptr;
}

std::vector<Command> allCommands()
{
    std::vector<Command> sorted = table();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return std::string_view(a.name) < b.name; });
    return sorted;
}

}  // namespace nuv::tools
