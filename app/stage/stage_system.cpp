/*
 * Opens the desktop services in a fixed order, platform, overlay, then sound, and picks the seed
 * of a run. A missing display or overlay ends the opening early, and the services already opened
 * are released with the local StageSystem.
 */
#include "app/stage/stage_system.hpp"

#include <charconv>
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

namespace {

std::uint64_t randomSeed() {
    std::random_device device;
    // Two 32-bit draws fill the upper and lower halves of the seed.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

std::uint64_t runSeed(const std::optional<std::string>& debugSeed) {
    if (!debugSeed) return randomSeed();
    std::uint64_t seed = 0;
    const char* end = debugSeed->data() + debugSeed->size();
    const auto [stop, error] = std::from_chars(debugSeed->data(), end, seed);
    // Parsing stops at the first non-digit, so "12ab" yields 12 but leaves stop short of the end
    // and is refused.
    if (error == std::errc() && stop == end && !debugSeed->empty()) return seed;
    appLogger().error("Ignoring -debugSeed " + *debugSeed + ": not a whole number from 0 to 18446744073709551615");
    return randomSeed();
}

}  // namespace pelto::stage
