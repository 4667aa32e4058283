#pragma once

#include <string>

namespace pelto::testing {

struct ToolRun {
    std::string output;
    int status = -1;
};

// Runs a shell command line and collects what it writes to its standard output.
ToolRun runCommand(const std::string& command);

// The path of a program the build put in its bin folder.
std::string toolPath(const std::string& program);

}  // namespace pelto::testing
