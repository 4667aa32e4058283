#pragma once

#include <string>

namespace pelto::testing {

struct ToolRun {
    std::string output;
    int status = -1;  // -1 when the program did not exit normally
};

// Runs a shell command line and collects its standard output.
ToolRun runTool(const std::string& commandLine);

}  // namespace pelto::testing
