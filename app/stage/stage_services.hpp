#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/base/clock.hpp"
#include "app/base/settings_store.hpp"
#include "app/platform/overlay_window.hpp"
#include "app/platform/platform.hpp"
#include "app/platform/sound_output.hpp"

namespace pelto::stage {

// What the stage uses of the world outside it. The owner keeps every service
// alive for as long as the stage lives.
struct StageServices {
    platform::Platform& platform;
    platform::OverlayWindowSystem& overlay;
    platform::SoundOutput& sound;
    const Clock& clock;
    // The user's settings, where the holding box keeps its own.
    SettingsStore& settings;
    // Seeds the pets' generators; the application draws it from the system.
    std::uint64_t seed = 0;
    // The diagnostic start position, the launch option "debugStartX" as written.
    std::optional<std::string> debugStartX;
    // Whether a pack style has its own picture of the toy box.
    std::function<bool(const std::string& style)> hasBoxPicture;
    // Seconds of the clock the break reminder counts on, suspends included.
    std::function<double()> bootClock = bootClockSeconds;
};

}  // namespace pelto::stage
