// Writes a set of heavy character packs into a user's pack folder, made from a
// bundled pack, for tests of what the picker costs with them:
//
//     pelto-test-pack-sets giant|variants|packs PACKS-FOLDER [BUNDLED-PACK]
//
// The sets are described in tests/support/pack_sets.hpp. BUNDLED-PACK defaults
// to realistic-cats beside this program's share folder.
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/pack_sets.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: pelto-test-pack-sets giant|variants|packs PACKS-FOLDER [BUNDLED-PACK]\n";
        return 2;
    }
    const std::string set = argv[1];
    const fs::path folder = argv[2];
    const fs::path bundled = argc == 4 ? fs::path(argv[3])
                                       : fs::canonical("/proc/self/exe").parent_path() /
                                             "../share/pelto/Packs/realistic-cats";
    try {
        if (!pelto::testing::writePackSet(set, folder, bundled)) {
            std::cerr << "pelto-test-pack-sets: unknown set " << set << "\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "pelto-test-pack-sets: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
