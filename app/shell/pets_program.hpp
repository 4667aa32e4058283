#pragma once

namespace pelto::shell {

// Puts the restored main character (else the first variant of the first
// installed pack) on the desktop through the application model, with the saved
// friend, and runs until SIGTERM or SIGINT, then ends with 0; pets that cannot
// start end it with 1. The program's start until the tray application takes
// over.
int runPetsProgram(int argc, char** argv);

}  // namespace pelto::shell
