#pragma once

namespace pelto::stage {

// Puts the saved character on the desktop and runs until SIGTERM or SIGINT,
// then ends with 0; a character that cannot be built ends it with 1. The
// program's start until the application shell takes over.
int runStageProgram(int argc, char** argv);

}  // namespace pelto::stage
