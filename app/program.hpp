#pragma once

namespace pelto {

// The whole program: answers --version and --help, checks the display and
// that no other Pelto runs, then starts the pets and the tray and returns the
// exit status when the user quits.
int runProgram(int argc, char** argv);

}  // namespace pelto
