#pragma once

#include "pelto_app_export.hpp"

namespace pelto {

// The whole program: answers --version and --help, checks the display and
// that no other Pelto runs, then starts the pets and the tray and returns the
// exit status when the user quits. The one entry of the program's library.
PELTO_APP_EXPORT int runProgram(int argc, char** argv);

}  // namespace pelto
