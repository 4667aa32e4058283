/*
 * Runs a command through the shell and reads its output to the end before collecting the exit
 * status.
 */
#include "tests/support/tool_run.hpp"

#include <cstdio>
#include <sys/wait.h>

namespace pelto::testing {

ToolRun runTool(const std::string& commandLine) {
    ToolRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
    const int raw = pclose(pipe);
    // This is the shell's own wait status, so -1 means the shell itself was ended by a signal.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace pelto::testing
