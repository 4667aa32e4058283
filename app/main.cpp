#include <cstdio>
#include <cstring>

#include "app/base/build_config.hpp"
#include "app/stage/stage_program.hpp"

int main(int argc, char** argv) {
    // Answered before any toolkit starts, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pelto %.*s\n", static_cast<int>(pelto::build_config::version.size()),
                    pelto::build_config::version.data());
        return 0;
    }
    return pelto::stage::runStageProgram(argc, argv);
}
