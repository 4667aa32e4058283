// Writes the settings file over and over until it is killed; the crash test
// kills it at arbitrary moments and checks what it left.
#include <cstdint>
#include <string>

#include "app/base/settings_store.hpp"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    pelto::SettingsStore store(argv[1]);
    for (std::int64_t round = 0;; ++round) {
        // Large enough that a write takes a while, so the kills land inside some.
        store.set("state", {{"round", round}, {"payload", std::string(256 * 1024, static_cast<char>('a' + round % 26))}});
    }
}
