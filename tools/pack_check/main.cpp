// pelto-pack-check [--animations] FOLDER...: scans folders of packs the way the
// application does and tells pack authors what it would load and what it would
// skip. With --animations it also builds every variant's clips and the react
// effect, which decodes every frame, and names the variants it built after the
// pack's id ("ok realistic-cats: ginger grey black").

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/packs/pack.hpp"

namespace {

void reportSkipped(const std::filesystem::path& folder, const char* error) {
    std::printf("Pack %s dilewati: %s\n", folder.c_str(), error);
}

// Reports each failure; true when every clip and the effect were built. The
// variants that built are collected so the pack's line can list them.
bool buildsAnimations(const pelto::Pack& pack, std::string& builtVariants) {
    bool built = true;
    for (const auto& variant : pack.manifest().variants) {
        try {
            pack.animations(variant.id, std::nullopt);
            builtVariants += " " + variant.id;
        } catch (const std::exception& error) {
            reportSkipped(pack.folder(), error.what());
            built = false;
        }
    }
    try {
        pack.reactEffect();
    } catch (const std::exception& error) {
        reportSkipped(pack.folder(), error.what());
        built = false;
    }
    return built;
}

}  // namespace

int main(int argc, char** argv) {
    bool animations = false;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--animations") == 0) {
            animations = true;
        } else {
            folders.emplace_back(argv[i]);
        }
    }
    if (folders.empty()) {
        std::fprintf(stderr, "usage: pelto-pack-check [--animations] FOLDER...\n");
        return 2;
    }
    int failures = 0;
    const auto packs = pelto::loadPacks(folders, false, [&](const std::filesystem::path& entry, const std::exception& error) {
        reportSkipped(entry, error.what());
        ++failures;
    });
    for (const auto& pack : packs) {
        std::string builtVariants;
        if (animations && !buildsAnimations(pack, builtVariants)) {
            ++failures;
            continue;
        }
        if (animations) {
            std::printf("ok %s:%s\n", pack.id().c_str(), builtVariants.c_str());
        } else {
            std::printf("ok %s\n", pack.id().c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
