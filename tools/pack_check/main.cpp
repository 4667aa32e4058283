// pelto-pack-check FOLDER...: scans folders of packs the way the application
// does and tells pack authors what it would load and what it would skip.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/packs/pack.hpp"

namespace {

void reportSkipped(const std::filesystem::path& folder, const std::string& error) {
    std::printf("Pack %s dilewati: %s\n", folder.c_str(), error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) folders.emplace_back(argv[i]);
    if (folders.empty()) {
        std::fprintf(stderr, "usage: pelto-pack-check FOLDER...\n");
        return 2;
    }
    int skipped = 0;
    const auto packs = pelto::loadPacks(folders, false, [&](const std::filesystem::path& entry, const std::exception& error) {
        reportSkipped(entry, error.what());
        ++skipped;
    });
    for (const auto& pack : packs) std::printf("ok %s\n", pack.id().c_str());
    return skipped == 0 ? 0 : 1;
}
