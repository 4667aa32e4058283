#include "app/stage/stage_system.hpp"

#include <random>

#include "app/base/log.hpp"

namespace pelto::stage {

std::optional<StageSystem> StageSystem::open() {
    StageSystem system;
    try {
        system.platform = platform::openPlatform();
    } catch (const platform::NoDisplayError& error) {
        appLogger().error(error.what());
        return std::nullopt;
    }
    system.overlay = platform::openOverlayWindowSystem();
    if (!system.overlay) {
        appLogger().error("No X screen for the pets' window");
        return std::nullopt;
    }
    system.sound = platform::makeSystemSoundOutput();
    return system;
}

std::uint64_t randomSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace pelto::stage
